#pragma once
// The shell the option button and the check box share: the members both publish, the
// caption and its access key, the font, the own or shared (Uniform) skin, the paint states,
// the message handling of the control window (subclassed at run time) and the surface's
// input events. Dual is the library's dual interface; a control adds its Value, its
// persistence and what differs in its messages and clicks.
#include <windows.h>
#include <olectl.h>

#include <string>

#include "ControlSkin.h"
#include "ErrorText.h"
#include "FontHolder.h"
#include "Quietly.h"
#include "MousePointer.h"
#include "SkinPicture.h"
#include "SubclassedControl.h"
#include "SurfaceInput.h"
#include "TogglePaint.h"
#include "frmAbout.h"

namespace albrix {

// What differs between the two controls in the shared members.
struct ToggleKind {
  const wchar_t* source;  // error source: the control family caption
  int cells;              // skin cells in the strip
  int themePart;          // the button class's theme part
  OLE_COLOR backColor;    // on creation
  OLE_COLOR disabledTextColor;
  OLE_COLOR maskColor;
  bool useMaskColor;
  bool backColorPaintsAtOnce;  // else a BackColor put refreshes
  bool quietPuts;  // DisabledTextColor repaints only while disabled, ShowFocusRect only while focused
  // Event identifiers (0: the control has no such event).
  DISPID mouseLeave, mouseInto, keyDown, keyPress, keyUp, mouseDown, mouseMove, mouseUp, dblClick;
};

template <class Dual>
class ToggleControl : public SubclassedControl<Dual>, private SurfaceEvents {
  using Base = SubclassedControl<Dual>;

 public:
  ToggleControl(const ToggleKind& kind, SIZE defaultPixels)
      : Base(ThisLibrary().classes[0], defaultPixels), kind_(kind) {}

  // ---- members both controls publish

  STDMETHODIMP get_BackColor(OLE_COLOR* value) override { return this->Give(value, backColor_); }
  STDMETHODIMP put_BackColor(OLE_COLOR value) override {
    return Guarded([&]() -> HRESULT {
      backColor_ = value;
      this->PropertyChanged(L"BackColor");
      if (kind_.backColorPaintsAtOnce)
        Repaint();
      else
        Invalidate();
      return S_OK;
    });
  }

  STDMETHODIMP get_Enabled(VARIANT_BOOL* value) override { return this->Give(value, Bool(Enabled())); }
  STDMETHODIMP put_Enabled(VARIANT_BOOL value) override {
    return Guarded([&]() -> HRESULT {
      enabled_ = value != VARIANT_FALSE;
      this->PropertyChanged(L"Enabled");
      // At run time the window's enable message repaints; the designer shows it at once.
      if (this->Window() && this->UserMode())
        EnableWindow(this->Window(), enabled_);
      else
        Invalidate();
      return S_OK;
    });
  }

  STDMETHODIMP get_Font(IFontDisp** value) override { return font_.Give(value); }
  STDMETHODIMP putref_Font(IFontDisp* value) override {
    return Guarded([&]() -> HRESULT {
      HRESULT hr = font_.Put(value);
      if (FAILED(hr)) return hr;
      this->PropertyChanged(L"Font");
      Invalidate();
      return S_OK;
    });
  }

  STDMETHODIMP get_BackStyle(short* value) override { return this->Give(value, backStyle_); }
  STDMETHODIMP put_BackStyle(short value) override {
    return Guarded([&]() -> HRESULT {
      backStyle_ = value;  // kept for the host; drawing never reads it
      this->PropertyChanged(L"BackStyle");
      return S_OK;
    });
  }

  STDMETHODIMP Refresh() override {
    return Guarded([&]() -> HRESULT {
      Invalidate();
      if (HWND window = this->Window()) UpdateWindow(window);
      return S_OK;
    });
  }

  STDMETHODIMP get_hwnd(long* value) override {
    return this->Give(value, static_cast<long>(reinterpret_cast<LONG_PTR>(this->Window())));
  }

  STDMETHODIMP get_MaskColor(OLE_COLOR* value) override { return this->Give(value, maskColor_); }
  STDMETHODIMP put_MaskColor(OLE_COLOR value) override {
    return Guarded([&]() -> HRESULT {
      maskColor_ = value;
      this->PropertyChanged(L"MaskColor");
      if (useMaskColor_) Invalidate();
      return S_OK;
    });
  }

  STDMETHODIMP get_Caption(BSTR* value) override {
    return Guarded([&]() -> HRESULT { return GiveText(caption_, value); });
  }
  STDMETHODIMP put_Caption(BSTR value) override {
    return Guarded([&]() -> HRESULT {
      caption_.assign(value ? value : L"", SysStringLen(value));
      this->PropertyChanged(L"Caption");
      // The character after the first "&" becomes the access key; a space or a second "&"
      // there (a literal ampersand) leaves the key as it was.
      const std::size_t amp = caption_.find(L'&');
      if (amp != std::wstring::npos) {
        const std::wstring key = caption_.substr(amp + 1, 1);
        if (key != L" " && key != L"&") {
          this->SetAccessKeys(key);
          this->PropertyChanged(L"AccessKey");
        }
      }
      Invalidate();
      return S_OK;
    });
  }

  STDMETHODIMP get_DisabledTextColor(OLE_COLOR* value) override { return this->Give(value, disabledTextColor_); }
  STDMETHODIMP put_DisabledTextColor(OLE_COLOR value) override {
    return Guarded([&]() -> HRESULT {
      disabledTextColor_ = value;
      this->PropertyChanged(L"DisabledTextColor");
      if (!kind_.quietPuts || !Enabled()) Invalidate();
      return S_OK;
    });
  }

  STDMETHODIMP get_TextColor(OLE_COLOR* value) override { return this->Give(value, textColor_); }
  STDMETHODIMP put_TextColor(OLE_COLOR value) override {
    return Guarded([&]() -> HRESULT { return StoreAndRefresh(textColor_, value, L"TextColor"); });
  }

  STDMETHODIMP get_SingleLine(VARIANT_BOOL* value) override { return this->Give(value, Bool(singleLine_)); }
  STDMETHODIMP put_SingleLine(VARIANT_BOOL value) override {
    return Guarded([&]() -> HRESULT {
      return StoreAndRefresh(singleLine_, value != VARIANT_FALSE, L"SingleLine");
    });
  }

  STDMETHODIMP get_Skin(IPictureDisp** value) override { return GivePicture(CurrentSkin(), value); }
  STDMETHODIMP putref_Skin(IPictureDisp* value) override {
    return Guarded([&]() -> HRESULT {
      if (!skin_.Put(value)) return this->RaiseError(2048, kind_.source, L"不支持的图片格式!");
      this->PropertyChanged(L"Skin");  // shown at the next paint
      return S_OK;
    });
  }

  STDMETHODIMP get_UseMaskColor(VARIANT_BOOL* value) override { return this->Give(value, Bool(useMaskColor_)); }
  STDMETHODIMP put_UseMaskColor(VARIANT_BOOL value) override {
    return Guarded([&]() -> HRESULT {
      return StoreAndRefresh(useMaskColor_, value != VARIANT_FALSE, L"UseMaskColor");
    });
  }

  STDMETHODIMP get_MouseIcon(IPictureDisp** value) override { return pointer_.GiveIcon(value); }
  STDMETHODIMP putref_MouseIcon(IPictureDisp* value) override {
    return Guarded([&]() -> HRESULT {
      pointer_.SetIcon(value);
      this->PropertyChanged(L"MouseIcon");
      return S_OK;
    });
  }

  STDMETHODIMP get_Uniform(VARIANT_BOOL* value) override { return this->Give(value, Bool(skin_.Uniform())); }
  STDMETHODIMP put_Uniform(VARIANT_BOOL value) override {
    return this->StoreUniform(skin_, value, theme_, kind_.source, [&] { Invalidate(); });
  }

  STDMETHODIMP get_ShowFocusRect(VARIANT_BOOL* value) override { return this->Give(value, Bool(showFocusRect_)); }
  STDMETHODIMP put_ShowFocusRect(VARIANT_BOOL value) override {
    return Guarded([&]() -> HRESULT {
      showFocusRect_ = value != VARIANT_FALSE;
      this->PropertyChanged(L"ShowFocusRect");
      if (!kind_.quietPuts || focused_) Invalidate();
      return S_OK;
    });
  }

  STDMETHODIMP ShowAboutBox() override { return frmAbout::ShowForControl(this->Window()); }

  STDMETHODIMP get_Theme(VARIANT_BOOL* value) override { return this->Give(value, Bool(theme_)); }
  STDMETHODIMP put_Theme(VARIANT_BOOL value) override {
    return this->StoreFlagChange(theme_, value, L"Theme", [&] { Repaint(); });
  }

 protected:
  ~ToggleControl() override = default;

  static VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

  static HRESULT GiveText(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out || text.empty() ? S_OK : E_OUTOFMEMORY;
  }

  template <class T>
  HRESULT StoreAndRefresh(T& stored, const T& value, const wchar_t* name) {
    stored = value;
    this->PropertyChanged(name);
    Invalidate();
    return S_OK;
  }

  // The mouse pointer, as both controls check it (380 for a kind that has no cursor).
  HRESULT PutMousePointer(long value) {
    if (!pointer_.SetKind(value)) return this->InvalidPropertyValue(kind_.source);
    this->PropertyChanged(L"MousePointer");
    return S_OK;
  }

  // What the control adds.
  virtual UINT FrameState() const = 0;  // the classic frame control's DFCS_* state
  virtual void ClickSurface() = 0;      // a click, the access key
  virtual void DoubleClickSurface() = 0;
  // The window exists: a control may mark it (called at run time and at design time).
  virtual void WindowCreated(HWND) {}
  // The window goes, or the control does.
  virtual void WindowLeaving(HWND) {}

  // Left-button messages before they pass on; a control may handle them otherwise.
  virtual void OnLeftDown() { SetPressed(true, true); }
  virtual void OnLeftDoubleClick() { SetPressed(true, true); }
  virtual void OnLeftUp() { SetPressed(false, true); }
  void SetPressed(bool pressed, bool repaint) {
    pressed_ = pressed;
    if (repaint) Repaint();
  }

  // ---- creation, persistence and termination

  void InitDefaults() {
    font_.SetCopyOf(this->AmbientFont().get());
    backColor_ = kind_.backColor;
    enabled_ = true;
    backStyle_ = 0;
    maskColor_ = kind_.maskColor;
    alignment_ = 0;
    caption_ = AmbientName();
    disabledTextColor_ = kind_.disabledTextColor;
    textColor_ = 0;
    singleLine_ = false;
    useMaskColor_ = kind_.useMaskColor;
    pointer_.Reset();
    showFocusRect_ = true;
    theme_ = false;
    value_ = 0;
    this->SetAccessKeys(L"");
    skin_.InitNew();
  }

  // Readers of the saved values, for the controls' own read orders.
  void ReadAccessKey(IPropertyBag* bag) { this->SetAccessKeys(this->ReadString(bag, L"AccessKey", L"")); }
  void ReadBackColor(IPropertyBag* bag, OLE_COLOR fallback) {
    backColor_ = static_cast<OLE_COLOR>(this->ReadLong(bag, L"BackColor", static_cast<long>(fallback)));
  }
  void ReadEnabled(IPropertyBag* bag) {
    enabled_ = this->ReadBool(bag, L"Enabled", true);
    if (this->Window() && this->UserMode()) EnableWindow(this->Window(), enabled_);
  }
  void ReadFont(IPropertyBag* bag) {
    // A copy: the bag's object stays the host's.
    ComRef<IFont> saved = FontHolder::Read(bag, L"Font");
    font_.SetCopyOf(saved ? saved.get() : this->AmbientFont().get());
  }
  void ReadBackStyle(IPropertyBag* bag) { backStyle_ = static_cast<short>(this->ReadLong(bag, L"BackStyle", 0)); }
  void ReadMaskColor(IPropertyBag* bag) {
    maskColor_ = static_cast<OLE_COLOR>(this->ReadLong(bag, L"MaskColor", static_cast<long>(kind_.maskColor)));
  }
  void ReadAlignment(IPropertyBag* bag) { alignment_ = this->ReadLong(bag, L"Alignment", 0); }
  void ReadCaption(IPropertyBag* bag) { caption_ = this->ReadString(bag, L"Caption", AmbientName()); }
  void ReadDisabledTextColor(IPropertyBag* bag) {
    disabledTextColor_ = static_cast<OLE_COLOR>(
        this->ReadLong(bag, L"DisabledTextColor", static_cast<long>(kind_.disabledTextColor)));
  }
  void ReadTextColor(IPropertyBag* bag) { textColor_ = static_cast<OLE_COLOR>(this->ReadLong(bag, L"TextColor", 0)); }
  void ReadSingleLine(IPropertyBag* bag) { singleLine_ = this->ReadBool(bag, L"SingleLine", false); }
  void ReadUseMaskColor(IPropertyBag* bag) { useMaskColor_ = this->ReadBool(bag, L"UseMaskColor", kind_.useMaskColor); }
  void ReadMousePointer(IPropertyBag* bag) { pointer_.ReadKind(bag); }
  void ReadMouseIcon(IPropertyBag* bag) { pointer_.ReadIcon(bag); }
  void ReadUniform(IPropertyBag* bag) { uniformRead_ = this->ReadBool(bag, L"Uniform", true); }
  void ReadShowFocusRect(IPropertyBag* bag) { showFocusRect_ = this->ReadBool(bag, L"ShowFocusRect", true); }
  void ReadTheme(IPropertyBag* bag) { theme_ = this->ReadBool(bag, L"Theme", false); }
  // The skin by the shared-skin rules, after "Uniform".
  void ReadSkin(IPropertyBag* bag) { skin_.Read(bag, uniformRead_); }

  // Writers: a value equal to its default is not stored.
  void WriteAccessKey(IPropertyBag* bag) { WriteText(bag, L"AccessKey", this->AccessKeys(), L""); }
  void WriteBackColor(IPropertyBag* bag, OLE_COLOR fallback) {
    WriteNumber(bag, L"BackColor", static_cast<long>(backColor_), static_cast<long>(fallback));
  }
  void WriteEnabled(IPropertyBag* bag) { WriteFlag(bag, L"Enabled", Enabled(), true); }
  void WriteFont(IPropertyBag* bag) {
    if (!FontHolder::SameLook(font_.Font(), this->AmbientFont().get())) FontHolder::Write(bag, L"Font", font_.Font());
  }
  void WriteBackStyle(IPropertyBag* bag) { WriteNumber(bag, L"BackStyle", backStyle_, 0); }
  void WriteMaskColor(IPropertyBag* bag) {
    WriteNumber(bag, L"MaskColor", static_cast<long>(maskColor_), static_cast<long>(kind_.maskColor));
  }
  void WriteAlignment(IPropertyBag* bag) { WriteNumber(bag, L"Alignment", alignment_, 0); }
  void WriteCaption(IPropertyBag* bag) { WriteText(bag, L"Caption", caption_, AmbientName()); }
  void WriteDisabledTextColor(IPropertyBag* bag) {
    WriteNumber(bag, L"DisabledTextColor", static_cast<long>(disabledTextColor_),
                static_cast<long>(kind_.disabledTextColor));
  }
  void WriteTextColor(IPropertyBag* bag) { WriteNumber(bag, L"TextColor", static_cast<long>(textColor_), 0); }
  void WriteSingleLine(IPropertyBag* bag) { WriteFlag(bag, L"SingleLine", singleLine_, false); }
  void WriteUseMaskColor(IPropertyBag* bag) { WriteFlag(bag, L"UseMaskColor", useMaskColor_, kind_.useMaskColor); }
  void WriteMousePointer(IPropertyBag* bag) { pointer_.WriteKind(bag); }
  void WriteMouseIcon(IPropertyBag* bag) { pointer_.WriteIcon(bag); }
  void WriteUniform(IPropertyBag* bag) { WriteFlag(bag, L"Uniform", skin_.Uniform(), true); }
  void WriteShowFocusRect(IPropertyBag* bag) { WriteFlag(bag, L"ShowFocusRect", showFocusRect_, true); }
  void WriteSkin(IPropertyBag* bag) { skin_.Write(bag); }
  void WriteTheme(IPropertyBag* bag) { WriteFlag(bag, L"Theme", theme_, false); }

  void WriteNumber(IPropertyBag* bag, const wchar_t* name, long value, long fallback) {
    if (value != fallback) this->WriteLong(bag, name, value);
  }
  void WriteFlag(IPropertyBag* bag, const wchar_t* name, bool value, bool fallback) {
    if (value != fallback) this->WriteBool(bag, name, value);
  }
  void WriteText(IPropertyBag* bag, const wchar_t* name, const std::wstring& value, const std::wstring& fallback) {
    if (value != fallback) this->WriteString(bag, name, value);
  }

  void Terminate() override {
    skin_.Drop();
    if (HWND window = this->Window()) WindowLeaving(window);
  }

  // ---- the window

  bool Enabled() const {
    HWND window = this->Window();
    return window && this->UserMode() ? IsWindowEnabled(window) != FALSE : enabled_;
  }
  bool Focused() const { return focused_; }
  bool Pressed() const { return pressed_; }

  IPicture* CurrentSkin() const { return skin_.Current(); }

  std::wstring AmbientName() const {
    VARIANT name;
    std::wstring text;
    if (SUCCEEDED(this->Ambient(DISPID_AMBIENT_DISPLAYNAME, &name)) && V_VT(&name) == VT_BSTR && V_BSTR(&name))
      text.assign(V_BSTR(&name), SysStringLen(V_BSTR(&name)));
    VariantClear(&name);
    return text;
  }

  // ---- drawing

  ToggleLook Look() const {
    ToggleLook look;
    const bool enabled = Enabled();
    look.state = !enabled ? 3 : pressed_ ? 2 : !mouseOutside_ ? 1 : 0;
    look.group = value_;
    look.cells = kind_.cells;
    look.skin = CurrentSkin();
    look.useMaskColor = useMaskColor_;
    look.maskColor = maskColor_;
    look.enabled = enabled;
    look.focused = focused_;
    look.showFocusRect = showFocusRect_;
    look.singleLine = singleLine_;
    look.alignment = alignment_;
    look.backColor = backColor_;
    look.textColor = textColor_;
    look.disabledTextColor = disabledTextColor_;
    look.font = font_.Font();
    look.caption = caption_;
    look.theme = theme_;
    look.themePart = kind_.themePart;
    look.themeState = static_cast<int>(4LL * value_ + look.state + 1);
    look.frameState = FrameState();
    return look;
  }

  // Asks the surface to repaint itself (the paint follows from the message queue).
  void Invalidate() { UserControl::Refresh(); }

  // Paints now (no window: the host's view is told).
  void Repaint() {
    if (HWND window = this->Window())
      PaintButton(window, Look());
    else
      UserControl::Refresh();
  }

  // The framework's paint (design time, a host's drawing through IViewObject).
  void Paint(HDC dc, const RECT& bounds) override { DrawToggle(dc, bounds, this->Window(), Look()); }

  // ---- messages

  LRESULT SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) override {
    // Every step runs on past a failure: the message goes on to the framework regardless.
    switch (message) {
      case WM_MOUSEMOVE:
        if (mouseOutside_) Quietly([&] { MouseEntered(window); });
        break;
      case WM_MOUSELEAVE:
        Quietly([&] {
          mouseOutside_ = true;
          Repaint();
          Raise(kind_.mouseLeave);
        });
        break;
      case WM_LBUTTONDOWN:
        Quietly([&] { OnLeftDown(); });
        break;
      case WM_LBUTTONDBLCLK:
        Quietly([&] { OnLeftDoubleClick(); });
        break;
      case WM_LBUTTONUP:
        Quietly([&] { OnLeftUp(); });
        break;
      case WM_SETFOCUS:
        focused_ = true;
        Quietly([&] { Repaint(); });
        break;
      case WM_KILLFOCUS:
        pressed_ = false;
        focused_ = false;
        Quietly([&] { Repaint(); });
        break;
      case WM_ENABLE: {
        const LRESULT result = this->CallPrevious(window, message, wp, lp);
        Quietly([&] { Repaint(); });
        return result;
      }
      case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        Quietly([&] { PaintButton(window, Look()); });
        EndPaint(window, &ps);
        return 0;
      }
      case WM_ERASEBKGND:
        return 1;
      case WM_SYSCOLORCHANGE:
      case WM_THEMECHANGED:
        Quietly([&] { Repaint(); });
        break;
      default:
        break;
    }
    return this->CallPrevious(window, message, wp, lp);
  }

  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override {
    switch (message) {
      case WM_CREATE:
        if (this->UserMode()) EnableWindow(window, enabled_);
        WindowCreated(window);
        break;
      case WM_NCDESTROY:
        WindowLeaving(window);
        break;
      case WM_SETCURSOR:
        if (this->UserMode() && pointer_.SetCursorFor(lp)) return TRUE;
        break;
      default:
        if (this->UserMode()) Quietly([&] { input_.Relay(window, message, wp, lp); });
        break;
    }
    return Base::WindowProc(window, message, wp, lp);
  }

  void Raise(DISPID id) {
    if (id) this->RaiseEvent(id);
  }

  // The first move after the mouse was outside: hover tracking starts, and the hot state shows.
  void MouseEntered(HWND window) {
    mouseOutside_ = false;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
    Repaint();
    Raise(kind_.mouseInto);
  }

  // ---- the surface's events

  void SurfaceKeyDown(short& keyCode, short& shift) override { this->RaiseEvent(kind_.keyDown, keyCode, shift); }
  void SurfaceKeyPress(short& keyAscii) override { this->RaiseEvent(kind_.keyPress, keyAscii); }
  void SurfaceKeyUp(short& keyCode, short& shift) override { this->RaiseEvent(kind_.keyUp, keyCode, shift); }
  void SurfaceMouseDown(short& button, short& shift, float& x, float& y) override {
    this->RaiseEvent(kind_.mouseDown, button, shift, x, y);
  }
  void SurfaceMouseMove(short& button, short& shift, float& x, float& y) override {
    this->RaiseEvent(kind_.mouseMove, button, shift, x, y);
  }
  void SurfaceMouseUp(short& button, short& shift, float& x, float& y) override {
    this->RaiseEvent(kind_.mouseUp, button, shift, x, y);
  }
  void SurfaceClick() override { ClickSurface(); }
  void SurfaceDblClick() override { DoubleClickSurface(); }
  void AccessKeyPress(const MSG&) override {
    if (Enabled()) ClickSurface();
  }

  const ToggleKind kind_;
  long value_ = 0;  // the option's False/True as 0/1; the check box's three states
  long alignment_ = 0;
  SurfacePointer pointer_;

 private:
  FontHolder font_{[this] { Invalidate(); }};
  SurfaceInput input_{*this};
  OLE_COLOR backColor_ = kind_.backColor;
  bool enabled_ = true;  // the window's state while there is no window
  short backStyle_ = 0;
  OLE_COLOR maskColor_ = kind_.maskColor;
  std::wstring caption_;
  OLE_COLOR disabledTextColor_ = kind_.disabledTextColor;
  OLE_COLOR textColor_ = 0;
  bool singleLine_ = false;
  bool useMaskColor_ = kind_.useMaskColor;
  ControlSkin skin_{nullptr};  // a replaced shared skin shows at the next paint
  bool uniformRead_ = true;    // "Uniform" as read, until the skin is read
  bool showFocusRect_ = true;
  bool theme_ = false;
  bool mouseOutside_ = true;
  bool pressed_ = false;
  bool focused_ = false;
};

}  // namespace albrix
