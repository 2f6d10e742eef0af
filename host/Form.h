#pragma once
// A top-level window built from its design data. A form creates, loads and activates its
// hosted parts in design order, routes their events by part name and event name to the
// handlers its class registers (with the control-array index in the part), and unloads
// them in reverse order. Each showing uses a new instance; unloading the main form ends
// the program's message loop and so everything still open.
#include <oaidl.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignData.h"
#include "FontSpec.h"
#include "GdiObject.h"
#include "PartHost.h"

namespace albrix {

class Part;

// One event of a part: its arguments in declared order, by reference where the part
// passes them so (a handler may change them).
struct PartEvent {
  Part& part;
  const std::wstring& name;
  DISPPARAMS& params;
  VARIANT& Arg(unsigned n) const { return params.rgvarg[params.cArgs - 1 - n]; }
  // Argument n converted (by-reference arguments read through); fallback when missing.
  long Long(unsigned n, long fallback = 0) const;
  double Double(unsigned n, double fallback = 0) const;
};
using EventHandler = std::function<void(PartEvent&)>;

class Form : public PartHost {
 public:
  // Design data from the RCDATA resource `design` of the program.
  explicit Form(const wchar_t* design);
  explicit Form(DesignData design);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  // Loads the form (window and parts, then the Load handler) if it is not loaded. When the
  // platform refuses the window nothing is loaded: Loaded() stays false and CreateError()
  // holds the platform's error code.
  void Load();
  void Show();
  // Shows the form modally over the thread's other windows; returns once it is unloaded.
  void ShowModal();
  // Runs the Unload handler and destroys the window; a failure of the handler is shown to the
  // user and the form unloads all the same.
  void Unload();
  bool Loaded() const { return window_ != nullptr; }
  DWORD CreateError() const { return createError_; }
  HWND Window() const override { return window_; }
  // Unloading this form ends the program's message loop.
  void SetMainForm() { main_ = true; }
  void Minimize();

  long ScaleWidth() const;
  long ScaleHeight() const;
  const FontSpec& Font() const override { return font_; }
  COLORREF BackColor() const override { return backColor_; }
  const std::wstring& Name() const { return design_.formName; }

  // The part by name and control-array index (-1 for a single part); null when absent.
  Part* Find(const std::wstring& name, int index = -1) const;
  template <class T>
  T& Get(const std::wstring& name, int index = -1) const {
    return dynamic_cast<T&>(Require(name, index));
  }
  Part& Require(const std::wstring& name, int index = -1) const;
  const std::vector<std::unique_ptr<Part>>& Parts() const { return parts_; }

  // Keyboard: moves the focus to the next (or previous) part in tab order.
  void TabNext(bool backwards);
  void PaintLines(HDC dc, const Part* container) const override;

  // The form that owns a window (the form's own window or any window inside it).
  static Form* FromWindow(HWND window);

 protected:
  void Dispatch(Part& part, const std::wstring& event, DISPPARAMS& params) override;
  void On(const std::wstring& part, const std::wstring& event, EventHandler handler);
  virtual void OnLoad() {}
  virtual void OnResize() {}
  virtual void OnUnload() {}
  // Asked before the window closes at the user's request (WM_CLOSE); false keeps it open.
  virtual bool OnQueryUnload() { return true; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
  template <class T>
  friend LRESULT CALLBACK RouteToObject(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wp, LPARAM lp);
  bool CreateWindowFromDesign();
  void CreateParts();
  bool HoldsParts(const Part& container) const;
  void PaintBackground(HDC dc);

  struct Route {
    std::wstring part, event;
    EventHandler handler;
  };

  DesignData design_;
  HWND window_ = nullptr;
  DWORD createError_ = 0;
  bool main_ = false;
  bool unloading_ = false;
  bool ready_ = false;  // parts made: resizing lays them out
  FontSpec font_;
  COLORREF backColor_;
  GdiObject<HBRUSH> backBrush_;
  std::vector<std::unique_ptr<Part>> parts_;
  std::vector<Route> routes_;
};

}  // namespace albrix
