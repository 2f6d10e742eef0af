#pragma once
// A small ActiveX container for tests: a window with one control sited in it, in-place
// active, with ambient UserMode, Font, DisplayAsDefault, BackColor and DisplayName, a
// property bag for its saved properties, an event sink that records what the control
// raises and a property notification sink that records what it marks changed. The container is owned by the test (its reference count does not free it);
// it closes and releases its control when it goes.
#include <ocidl.h>
#include <olectl.h>

#include <string>

#include "ComRef.h"
#include "EventRecorder.h"
#include "PropertyChangeRecorder.h"

namespace albrix::test {

class TestContainer final : public IOleClientSite,
                            public IOleInPlaceSite,
                            public IOleControlSite,
                            public IOleInPlaceFrame,
                            public IDispatch {
 public:
  struct Options {
    bool userMode = true;
    bool displayAsDefault = false;
    bool show = false;
    RECT position{10, 10, 110, 40};
    int fontPoints = 9;  // the ambient font, 宋体
    IPropertyBag* saved = nullptr;  // loaded when given, else the control starts new
  };

  TestContainer();
  TestContainer(const TestContainer&) = delete;
  TestContainer& operator=(const TestContainer&) = delete;
  ~TestContainer();

  // Sites the control, loads or initialises it, activates it in place and connects the
  // event sink. Returns the first failure.
  HRESULT Site(IUnknown* control, const Options& options);
  HRESULT Site(IUnknown* control) { return Site(control, Options{}); }
  void Unsite();
  // Lets the control go without closing it, as a host that only releases it: its window goes
  // with its last reference (the container must outlive it).
  void Drop();

  HWND Window() const { return window_; }
  HWND ControlWindow() const;
  IDispatch* Control() const { return dispatch_.get(); }
  IOleObject* OleObject() const { return object_.get(); }
  EventRecorder& Events() { return *events_.get(); }
  std::vector<DISPID>& ChangedProperties() { return changes_->changed; }
  int FocusChanges() const { return focusChanges_; }
  int ControlInfoChanges() const { return controlInfoChanges_; }

  // Changes an ambient property and tells the control.
  void SetUserMode(bool userMode);
  void SetDisplayAsDefault(bool isDefault);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  // IOleClientSite
  STDMETHODIMP SaveObject() override { return S_OK; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  STDMETHODIMP GetContainer(IOleContainer** container) override;
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IOleWindow, IOleInPlaceSite
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }
  // IOleControlSite
  STDMETHODIMP OnControlInfoChanged() override {
    ++controlInfoChanges_;
    return S_OK;
  }
  STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
  STDMETHODIMP GetExtendedControl(IDispatch** extender) override;
  STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
  STDMETHODIMP OnFocus(BOOL) override;
  STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }
  // IOleInPlaceUIWindow, IOleInPlaceFrame
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) override;
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }
  // IDispatch: the ambient properties
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

  IOleInPlaceActiveObject* ActiveObject() const { return active_.get(); }

 private:
  void TellAmbientChanged(DISPID id);
  void Disconnect();  // the event and change sinks
  void LetGo();       // the container's references

  HWND window_ = nullptr;
  RECT position_{};
  bool userMode_ = true;
  bool displayAsDefault_ = false;
  ComRef<IFontDisp> font_;
  ComRef<IOleObject> object_;
  ComRef<IDispatch> dispatch_;
  ComRef<IOleInPlaceActiveObject> active_;
  ComRef<IConnectionPoint> eventPoint_;
  DWORD eventCookie_ = 0;
  ComRef<EventRecorder> events_;
  ComRef<IConnectionPoint> changePoint_;
  DWORD changeCookie_ = 0;
  ComRef<PropertyChangeRecorder> changes_;
  int focusChanges_ = 0;
  int controlInfoChanges_ = 0;
};

}  // namespace albrix::test
