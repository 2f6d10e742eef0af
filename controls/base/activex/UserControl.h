#pragma once
// The base of every control: COM identity, the site, the control's window, its events
// connection point and property notifications, persistence, ambient and extender access
// and errors. A control class adds its own members (its dual interface, see
// DispatchControl) and overrides the hooks below.
#include <ocidl.h>
#include <olectl.h>

#include <atomic>
#include <string>

#include "AccessKeyTable.h"
#include "ComGuard.h"
#include "ComRef.h"
#include "ConnectionPoint.h"
#include "ControlLibrary.h"
#include "ErrorText.h"

namespace albrix {

class SubclassTarget;

// A Boolean event argument: VARIANT_BOOL alone is a short to the compiler.
struct EventBool {
  VARIANT_BOOL value;
};

class UserControl : public IOleObject,
                    public IOleInPlaceObject,
                    public IOleInPlaceActiveObject,
                    public IOleControl,
                    public IViewObject2,
                    public IPersistPropertyBag,
                    public IPersistStreamInit,
                    public IConnectionPointContainer,
                    public IProvideClassInfo2,
                    public ISupportErrorInfo,
                    public ISpecifyPropertyPages {
 public:
  UserControl(const ControlClass& cls, SIZE defaultPixels);
  UserControl(const UserControl&) = delete;
  UserControl& operator=(const UserControl&) = delete;

  static void UnregisterWindowClasses(const ControlLibrary& library);
  // The control of a window of this library's control classes on this thread; nullptr for
  // any other window.
  static UserControl* FromWindow(HWND window);

  // Persisted values (also for the parts a control keeps, such as its item list): read with
  // a fallback when the bag has no (usable) value.
  static long ReadLong(IPropertyBag* bag, const wchar_t* name, long fallback);
  static bool ReadBool(IPropertyBag* bag, const wchar_t* name, bool fallback);
  static std::wstring ReadString(IPropertyBag* bag, const wchar_t* name, const std::wstring& fallback);
  static void WriteLong(IPropertyBag* bag, const wchar_t* name, long value);
  static void WriteBool(IPropertyBag* bag, const wchar_t* name, bool value);
  static void WriteString(IPropertyBag* bag, const wchar_t* name, const std::wstring& value);
  // A value is left out when it equals its default.
  static void WriteIf(IPropertyBag* bag, const wchar_t* name, long value, long fallback) {
    if (value != fallback) WriteLong(bag, name, value);
  }
  static void WriteIf(IPropertyBag* bag, const wchar_t* name, bool value, bool fallback) {
    if (value != fallback) WriteBool(bag, name, value);
  }
  static void WriteIf(IPropertyBag* bag, const wchar_t* name, const std::wstring& value, const std::wstring& fallback) {
    if (value != fallback) WriteString(bag, name, value);
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override;
  STDMETHODIMP GetClientSite(IOleClientSite** site) override;
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD saveOption) override;
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override;
  STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT pos) override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* clsid) override;
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override;
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override;
  STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT clip) override;
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(LPMSG) override { return S_FALSE; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

  // IOleControl
  STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
  STDMETHODIMP OnMnemonic(MSG* message) override;
  STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
  STDMETHODIMP FreezeEvents(BOOL freeze) override;

  // IViewObject2
  STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                    BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
  STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return E_NOTIMPL; }
  STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
  STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
  STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override;

  // IPersist, IPersistPropertyBag, IPersistStreamInit
  STDMETHODIMP GetClassID(CLSID* clsid) override;
  STDMETHODIMP InitNew() override;
  STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override;
  STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;
  STDMETHODIMP IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  STDMETHODIMP Load(LPSTREAM stream) override;
  STDMETHODIMP Save(LPSTREAM stream, BOOL clearDirty) override;
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // IProvideClassInfo2, ISupportErrorInfo
  STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
  STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override;

  // ISpecifyPropertyPages (answered only by a class that names pages; UserControlPages.cpp)
  STDMETHODIMP GetPages(CAUUID* pages) override;

 protected:
  virtual ~UserControl();

  // The control's dual interface (implemented by DispatchControl).
  virtual IDispatch* DualInterface() = 0;

  // Hooks.
  virtual void InitProperties() {}
  virtual void ReadProperties(IPropertyBag*) {}
  virtual void WriteProperties(IPropertyBag*) {}
  // The handling of the messages that reach the window's own procedure (behind the subclass
  // handler of a control that has one, see SubclassedControl): a control overrides it and
  // hands what it leaves to this one, the framework's handling.
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
  // The subclass of a control that subclasses its window at run time (SubclassedControl).
  virtual SubclassTarget* RunTimeSubclass() { return nullptr; }
  virtual void Paint(HDC dc, const RECT& bounds) = 0;
  virtual void Resize() {}
  virtual void Terminate() {}
  virtual void AmbientChanged(DISPID) {}
  // A key the container routes to the control (a mnemonic or, for a button, Enter).
  virtual bool Mnemonic(const MSG&) { return false; }
  // One of the access keys was pressed.
  virtual void AccessKeyPress(const MSG&) {}

  // Services.
  template <class... Args>
  void RaiseEvent(DISPID id, Args&... args) {
    VARIANT values[sizeof...(Args) + 1];
    std::size_t i = sizeof...(Args);
    (SetByRef(values[--i], args), ...);  // DISPPARAMS hold arguments last first
    FireEvent(id, values, sizeof...(Args));
  }
  void PropertyChanged(const wchar_t* name);
  HRESULT Ambient(DISPID id, VARIANT* value) const;
  bool UserMode() const { return userMode_; }
  bool AmbientBool(DISPID id, bool fallback) const;
  long AmbientLong(DISPID id, long fallback) const;
  ComRef<IFont> AmbientFont() const;
  ComRef<IDispatch> Extender() const;
  HRESULT RaiseError(long number, const std::wstring& source, const std::wstring& description) const;
  // An error with a number only: the library's name as source, the standard text.
  HRESULT RaiseError(long number) const;
  HWND Window() const { return window_; }
  // The surface's access keys (characters pressed with Alt); the site hears of a change.
  void SetAccessKeys(const std::wstring& keys);
  const std::wstring& AccessKeys() const { return accessKeys_.Keys(); }
  SIZE PixelSize() const;
  // Changes the control's size in pixels, keeping its place, and tells the site; the
  // window's resize (the Resize hook) runs inside, while SizingWindow() is true.
  void SetPixelSize(SIZE size);
  bool SizingWindow() const { return sizingWindow_; }
  void Refresh();  // repaints the window, or tells a view sink when there is no window
  bool UIActive() const { return uiActive_; }
  // Makes the control the container's active one and gives it the focus.
  HRESULT UIActivate();

  // Property members: a getter's answer; a put that stores, marks the property changed
  // and repaints; the error 380 of a value a property does not take.
  template <class T>
  static HRESULT Give(T* out, const T& value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  template <class T>
  HRESULT Store(T& stored, const T& value, const wchar_t* name) {
    stored = value;
    PropertyChanged(name);
    Refresh();
    return S_OK;
  }
  // A put of a flag that matters only when it changes (Theme): the same value does nothing;
  // a new one is stored and marked changed, then `changed` gives the control's response.
  template <class Changed>
  HRESULT StoreFlagChange(bool& stored, VARIANT_BOOL value, const wchar_t* name, Changed&& changed) {
    return Guarded([&]() -> HRESULT {
      const bool flag = value != VARIANT_FALSE;
      if (flag == stored) return S_OK;
      stored = flag;
      PropertyChanged(name);
      changed();
      return S_OK;
    });
  }
  // A put of `Uniform`, which only design time may change and a themed control ignores: a
  // skin made uniform again hands the control the shared skin through `uniformed`.
  template <class Skin, class Uniformed>
  HRESULT StoreUniform(Skin& skin, VARIANT_BOOL value, bool themed, const std::wstring& source,
                       Uniformed&& uniformed) {
    return Guarded([&]() -> HRESULT {
      if (UserMode()) return RaiseError(382, source, StandardErrorText(382));
      const bool uniform = value != VARIANT_FALSE;
      if (uniform == skin.Uniform() || themed) return S_OK;
      skin.SetUniform(uniform);
      PropertyChanged(L"Uniform");
      if (uniform) uniformed();
      return S_OK;
    });
  }
  HRESULT StoreColor(OLE_COLOR& stored, OLE_COLOR value, const wchar_t* name, const std::wstring& source);
  HRESULT InvalidPropertyValue(const std::wstring& source) const;


  const ControlClass& Class() const { return class_; }
  ITypeInfo* DispatchTypeInfo() const { return dispatchInfo_.get(); }

 private:
  // The procedure of the control windows' class: hands every message to WindowProc, guarded.
  static LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wp, LPARAM lp);
  // At run time, once there is a window, a control's subclass takes its messages.
  void AttachSubclass();
  static void SetByRef(VARIANT& v, short& value) { V_VT(&v) = VT_I2 | VT_BYREF, V_I2REF(&v) = &value; }
  static void SetByRef(VARIANT& v, long& value) { V_VT(&v) = VT_I4 | VT_BYREF, V_I4REF(&v) = &value; }
  static void SetByRef(VARIANT& v, float& value) { V_VT(&v) = VT_R4 | VT_BYREF, V_R4REF(&v) = &value; }
  static void SetByRef(VARIANT& v, double& value) { V_VT(&v) = VT_R8 | VT_BYREF, V_R8REF(&v) = &value; }
  static void SetByRef(VARIANT& v, BSTR& value) { V_VT(&v) = VT_BSTR | VT_BYREF, V_BSTRREF(&v) = &value; }
  static void SetByRef(VARIANT& v, IDispatch*& value) { V_VT(&v) = VT_DISPATCH | VT_BYREF, V_DISPATCHREF(&v) = &value; }
  static void SetByRef(VARIANT& v, EventBool& value) { V_VT(&v) = VT_BOOL | VT_BYREF, V_BOOLREF(&v) = &value.value; }
  static void SetByRef(VARIANT& v, VARIANT& value) { V_VT(&v) = VT_VARIANT | VT_BYREF, V_VARIANTREF(&v) = &value; }
  void FireEvent(DISPID id, VARIANT* args, std::size_t count);
  HRESULT InPlaceActivate(LONG verb, IOleClientSite* site, LPCRECT pos);
  HRESULT CreateControlWindow(HWND parent, const RECT& pos);
  void DestroyControlWindow();
  void PaintWindow();
  // A click gives the focus to the control unless it only holds others or never activates.
  bool TakesFocus() const;
  void ReadUserMode();
  bool AmbientAs(DISPID id, VARTYPE vt, VARIANT& value) const;

  const ControlClass& class_;
  std::atomic<ULONG> refs_{0};  // CreateControl takes the first
  ComRef<ITypeLib> typeLib_;
  ComRef<ITypeInfo> dispatchInfo_;
  ComRef<IOleClientSite> site_;
  ComRef<IOleInPlaceSite> inPlaceSite_;
  ComRef<IOleAdviseHolder> adviseHolder_;
  ComRef<IAdviseSink> viewSink_;
  DWORD viewAspects_ = 0;
  DWORD viewFlags_ = 0;
  ConnectionPoint events_;
  ConnectionPoint propertyNotify_;
  AccessKeyTable accessKeys_;
  HWND window_ = nullptr;
  SIZEL extent_{};  // HIMETRIC
  bool uiActive_ = false;
  bool sizingWindow_ = false;
  bool userMode_ = true;
  bool dirty_ = false;
  int frozen_ = 0;
};

}  // namespace albrix
