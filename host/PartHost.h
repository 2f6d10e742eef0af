#pragma once
// What hosted parts need from what hosts them: a form, or a control that hosts controls of
// its own. The host gives the window the parts live in (when they have no container part),
// the ambient font and background colour, receives the parts' events and draws the lines
// that lie on it. Every event reaches the host's handling through RunHandler: nothing a
// handler throws gets back into the part's window procedure.
#include <oaidl.h>
#include <windows.h>

#include <string>

#include "FontSpec.h"
#include "HandlerGuard.h"

namespace albrix {

class Part;
class ControlPart;

class PartHost {
 public:
  virtual HWND Window() const = 0;
  virtual const FontSpec& Font() const = 0;
  virtual COLORREF BackColor() const = 0;
  void Raise(Part& part, const std::wstring& event, DISPPARAMS& params) noexcept {
    RunHandler([&] { Dispatch(part, event, params); });
  }
  void Raise(Part& part, const std::wstring& event) noexcept {
    DISPPARAMS none{};
    Raise(part, event, none);
  }
  // Draws the lines whose container is `container` (null: the host itself).
  virtual void PaintLines(HDC, const Part*) const {}
  // The one control of the host's window that is UI-active (see ControlPart::UIActivated);
  // none at first.
  ControlPart* ActiveControl() const { return activeControl_; }
  void SetActiveControl(ControlPart* control) { activeControl_ = control; }
  // The hosted control whose GotFocus came last without its LostFocus (see
  // ControlPart::FocusChanged): it keeps the focus while another program or window has it.
  ControlPart* FocusedControl() const { return focusedControl_; }
  void SetFocusedControl(ControlPart* control) { focusedControl_ = control; }

 private:
  ControlPart* activeControl_ = nullptr;
  ControlPart* focusedControl_ = nullptr;

 protected:
  ~PartHost() = default;
  // Hands one event of a part to the host's handlers.
  virtual void Dispatch(Part& part, const std::wstring& event, DISPPARAMS& params) = 0;
};

}  // namespace albrix
