#pragma once
// A hosted ActiveX control: created from its ProgID (see ControlFactory), given its saved
// properties through a property bag, sited, in-place activated in its container and
// connected to the form's event handlers. A control whose library is not there is absent:
// the part has no window and every call to it fails quietly with an error result.
#include <ocidl.h>

#include <string>
#include <vector>

#include "ComRef.h"
#include "Part.h"

namespace albrix {

class ControlSite;
class EventSink;
class Extender;

// A whole number as an argument.
VARIANT LongArg(long value);

class ControlPart : public Part {
 public:
  ControlPart(PartHost& host, const DesignPart& design, Part* container);
  ~ControlPart() override;

  void Create() override;
  void Destroy() override;
  HWND Window() const override { return window_; }
  HWND ContainerWindow() const override { return window_; }
  void SetEnabled(bool enabled) override;
  void SetFocus() override;

  bool Present() const { return static_cast<bool>(object_); }
  // The control's own dispatch interface (no new reference); null when absent.
  IDispatch* Object() const { return dispatch_.get(); }
  // The extender, with one reference for the caller.
  IDispatch* Extender();

  // Late-bound calls by member name; arguments in declared order.
  HRESULT Get(const wchar_t* member, VARIANT* result) { return Get(member, {}, result); }
  HRESULT Put(const wchar_t* member, const VARIANT& value) { return Put(member, {}, value); }
  // Properties with parameters (an item's text by its index and the like).
  HRESULT Get(const wchar_t* member, std::vector<VARIANT> indices, VARIANT* result);
  HRESULT Put(const wchar_t* member, std::vector<VARIANT> indices, const VARIANT& value);
  HRESULT Call(const wchar_t* member, std::vector<VARIANT> args, VARIANT* result = nullptr);
  // Typed shortcuts; a value that cannot be read reads as 0, "" or false.
  long GetLong(const wchar_t* member, std::vector<VARIANT> indices = {});
  std::wstring GetText(const wchar_t* member, std::vector<VARIANT> indices = {});
  bool GetBool(const wchar_t* member, std::vector<VARIANT> indices = {});
  HRESULT PutLong(const wchar_t* member, long value, std::vector<VARIANT> indices = {});
  HRESULT PutText(const wchar_t* member, const std::wstring& text);
  HRESULT PutBool(const wchar_t* member, bool value, std::vector<VARIANT> indices = {});
  // The control's own Enabled reads False (never so for a control without one).
  bool OwnEnabledFalse();

  // Keyboard: the control's own keys while it is active, and its mnemonics.
  bool TranslateKey(MSG& msg);
  bool TryMnemonic(MSG& msg);
  // The form's default button (design value Default): it gets the Enter key of its form.
  bool IsDefault() const { return default_; }
  bool TakeDefaultKey(MSG& msg);

  // From the site. A control that becomes UI-active UI-deactivates the one of its form that
  // was, whichever host hosts either (a control's own parts too), so the form's keys go to
  // one control only.
  void UIActivated(bool active);
  // From the site. GotFocus when the control takes the focus and was not its host's focused
  // control already; LostFocus when the focus moves on to another window of the same
  // top-level window, or when another control of the host takes it. A switch to another
  // program (or window) and back raises neither, so the two always come in pairs; a part
  // being torn down raises none.
  void FocusChanged(bool focused);

 protected:
  void Moved() override;

 private:
  void Persist(bool siteSet);
  void ConnectEvents();
  void Activate();
  void UIDeactivate();
  HRESULT IdOf(const wchar_t* member, DISPID* id) const;
  // The host that records the one UI-active control: the form the part lies in; its own
  // host where no form holds it.
  PartHost& ActivityKeeper() const;

  std::wstring progId_;
  DesignValues saved_;
  ComRef<IUnknown> object_;
  ComRef<IOleObject> ole_;
  ComRef<IDispatch> dispatch_;
  ControlSite* site_ = nullptr;
  EventSink* sink_ = nullptr;
  albrix::Extender* extender_ = nullptr;
  ComRef<IConnectionPoint> eventPoint_;
  DWORD eventCookie_ = 0;
  HWND window_ = nullptr;
  bool uiActive_ = false;
  PartHost* keeper_ = nullptr;  // where the part is recorded UI-active
  bool raisesEvents_ = false;  // from creation to the start of its teardown
  bool default_;
};

}  // namespace albrix
