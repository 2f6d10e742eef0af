/*
 * The control keeps its own copy of every published property and pushes each change to the engine,
 * so the stored value survives while there is no window. The engine reports back through its
 * Change and Scroll callbacks, which copy the position it kept into value_ before the event is
 * raised. ApplySettings hands the engine every stored setting in one pass, and it runs after
 * InitProperties, after ReadProperties and again when the window is created. SizeRules then fixes
 * the window's size from the skin cell or the system metric. WindowProc handles creation and the
 * keys, while SubclassHandler passes mouse, enable, theme and paint messages to the engine. A skin
 * swap only sets resizePending_, and the next paint runs the size rules.
 */
#pragma once
// The control shell around one scroll-bar engine, shared by vmVSBar and vmHSBar: the
// published members and events, persistence, the own or shared (Uniform) skin, the size
// rules, the run-time subclassing of the control window and the wheel watch of another
// window. Dual is the library's dual interface, Engine the engine of its axis; the
// library's generated interface header (with MousePointerConstants) comes first.
#include <windows.h>
#include <olectl.h>

#include <climits>
#include <memory>
#include <string>

#include "ErrorText.h"
#include "KeyState.h"
#include "MousePointer.h"
#include "PublicFunction.h"
#include "Quietly.h"
#include "ScrollBarEngine.h"
#include "ControlSkin.h"
#include "SkinPicture.h"
#include "KeyAsciiReader.h"
#include "SubclassedControl.h"
#include "WatchWhell.h"
#include "frmAbout.h"

namespace albrix {

// What differs between the two bars.
struct ScrollBarKind {
  // Picks the axis: true makes the width the across side in SizeRules and selects SM_CXVSCROLL
  // instead of SM_CXHSCROLL.
  bool vertical;
  const wchar_t* source;  // error source: the control family caption
};

template <class Dual, class Engine>
class ScrollBarControl : public SubclassedControl<Dual> {
  using Base = SubclassedControl<Dual>;

 public:
  // The events, as the type library numbers them.
  enum EventId : DISPID { kKeyDown = 1, kKeyPress = 2, kKeyUp = 3, kChange = 4, kScroll = 5 };

  // The engine's callbacks capture this; engine_ is a member, so it cannot outlive the control
  // whose OnEngineEvent they call.
  ScrollBarControl(const ScrollBarKind& kind, SIZE defaultPixels)
      : Base(ThisLibrary().classes[0], defaultPixels), kind_(kind) {
    engine_.SetOwner(static_cast<IOleObject*>(this));
    // Both events go through OnEngineEvent, so value_ already holds the engine's position when a
    // handler reads Value.
    engine_.Change = [this](long& value) { OnEngineEvent(value, kChange); };
    engine_.Scroll = [this](long& value) { OnEngineEvent(value, kScroll); };
    // Whole from creation: an object a script creates gets no InitNew or Load.
    InitProperties();
  }

  // ---- properties

  STDMETHODIMP get_Enabled(VARIANT_BOOL* value) override { return this->Give(value, Bool(WindowEnabled())); }
  // enabled_ is always stored, but the window itself is only enabled or disabled in user mode; at
  // design time WindowEnabled reports enabled_ instead.
  STDMETHODIMP put_Enabled(VARIANT_BOOL value) override {
    return Guarded([&]() -> HRESULT {
      enabled_ = value != VARIANT_FALSE;
      // The engine follows through the enable message.
      if (this->Window() && this->UserMode()) EnableWindow(this->Window(), enabled_);
      this->PropertyChanged(L"Enabled");
      this->Refresh();
      return S_OK;
    });
  }

  // Invalidates without erasing, then paints at once through UpdateWindow; with no window it does
  // nothing and still returns S_OK.
  STDMETHODIMP Refresh() override {
    return Guarded([&]() -> HRESULT {
      if (HWND window = this->Window()) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
      }
      return S_OK;
    });
  }

  STDMETHODIMP get_MaskColor(OLE_COLOR* value) override { return this->Give(value, maskColor_); }
  STDMETHODIMP put_MaskColor(OLE_COLOR value) override {
    return Guarded([&]() -> HRESULT {
      // Reaches the engine at once, not only when the settings are next applied.
      engine_.SetMaskColor(value);
      return this->Store(maskColor_, value, L"MaskColor");
    });
  }

  STDMETHODIMP get_MouseIcon(IPictureDisp** value) override { return pointer_.GiveIcon(value); }
  // The icon is only kept in pointer_; it takes effect when WM_SETCURSOR reaches SetCursorFor.
  STDMETHODIMP putref_MouseIcon(IPictureDisp* value) override {
    return Guarded([&]() -> HRESULT {
      pointer_.SetIcon(value);
      this->PropertyChanged(L"MouseIcon");
      return S_OK;
    });
  }

  STDMETHODIMP get_MousePointer(MousePointerConstants* value) override {
    return Guarded([&]() -> HRESULT { return this->Give(value, static_cast<MousePointerConstants>(pointer_.Kind())); });
  }
  STDMETHODIMP put_MousePointer(MousePointerConstants value) override {
    return Guarded([&]() -> HRESULT {
      // A kind that SetKind rejects leaves the pointer unchanged and raises the invalid-value
      // error under the family caption.
      if (!pointer_.SetKind(value)) return this->InvalidPropertyValue(kind_.source);
      this->PropertyChanged(L"MousePointer");
      return S_OK;
    });
  }

  STDMETHODIMP get_hwnd(long* value) override {
    return Guarded(
        [&]() -> HRESULT { return this->Give(value, static_cast<long>(reinterpret_cast<LONG_PTR>(this->Window()))); });
  }

  STDMETHODIMP get_Min(long* value) override { return this->Give(value, min_); }
  STDMETHODIMP put_Min(long value) override {
    return Guarded([&]() -> HRESULT {
      // Example: with max_ at 100, Min 100 or 150 is dropped and get_Min still returns the old
      // minimum.
      if (value >= max_) return S_OK;  // the range never empties; ignored without error
      min_ = value;
      this->PropertyChanged(L"Min");
      // The value is raised before the engine learns the new minimum, so the engine clamps against
      // its old range a value that is already inside it; example: Min 50 with value_ 20 first sets
      // Value 50.
      if (value_ < value) put_Value(value);
      engine_.SetMin(value);
      return S_OK;
    });
  }

  STDMETHODIMP get_Max(long* value) override { return this->Give(value, max_); }
  STDMETHODIMP put_Max(long value) override {
    return Guarded([&]() -> HRESULT {
      // Mirror of put_Min: with min_ at 0, Max 0 or below is dropped silently.
      if (value <= min_) return S_OK;
      max_ = value;
      this->PropertyChanged(L"Max");
      // Example: Max 30 while value_ is 40 lowers Value to 30 before the engine's maximum changes.
      if (value < value_) put_Value(value);
      engine_.SetMax(value);
      return S_OK;
    });
  }

  STDMETHODIMP get_Value(long* value) override { return this->Give(value, value_); }
  STDMETHODIMP put_Value(long value) override {
    return Guarded([&]() -> HRESULT {
      // No range check here; value_ briefly holds the requested number, and PropertyChanged is
      // raised before any clamping.
      value_ = value;
      this->PropertyChanged(L"Value");
      engine_.SetValue(value);  // clamps; the event handler stores what the engine kept
      return S_OK;
    });
  }

  STDMETHODIMP get_LargeChange(long* value) override { return this->Give(value, largeChange_); }
  STDMETHODIMP put_LargeChange(long value) override {
    return Guarded([&]() -> HRESULT {
      // Neither step size is checked; the engine receives any value, including zero or negatives.
      largeChange_ = value;
      this->PropertyChanged(L"LargeChange");
      engine_.SetLargeChange(value);
      return S_OK;
    });
  }

  STDMETHODIMP get_SmallChange(long* value) override { return this->Give(value, smallChange_); }
  STDMETHODIMP put_SmallChange(long value) override {
    return Guarded([&]() -> HRESULT {
      smallChange_ = value;
      this->PropertyChanged(L"SmallChange");
      engine_.SetSmallChange(value);
      return S_OK;
    });
  }

  // Returns the picture that skin_ currently uses, which is the shared one when Uniform is on and
  // the control's own otherwise.
  STDMETHODIMP get_Skin(IPictureDisp** value) override { return GivePicture(CurrentSkin(), value); }
  STDMETHODIMP putref_Skin(IPictureDisp* value) override {
    return Guarded([&]() -> HRESULT {
      // Every Uniform engine of the thread takes a shared skin at once.
      if (!skin_.Put(value)) return this->RaiseError(2048, kind_.source, L"不支持的图片格式!");
      this->PropertyChanged(L"Skin");
      // In theme mode the new bitmap is not handed to the engine; turning Theme off runs
      // SizeRules, which picks it up.
      if (!theme_) {
        engine_.SetSkinHandle(CurrentBitmap());
        SizeRules();
      }
      return S_OK;
    });
  }

  STDMETHODIMP get_Uniform(VARIANT_BOOL* value) override { return this->Give(value, Bool(skin_.Uniform())); }
  STDMETHODIMP put_Uniform(VARIANT_BOOL value) override {
    return this->StoreUniform(skin_, value, theme_, kind_.source, [&] {
      engine_.SetSkinHandle(CurrentBitmap());
      // Deferring to the next paint lets the size rules see the bitmap that is current after the
      // switch.
      resizePending_ = true;  // the shared skin's cells may differ from the own skin's
      this->Refresh();
    });
  }

  STDMETHODIMP get_BarTopSize(long* value) override { return this->Give(value, barTopSize_); }
  STDMETHODIMP put_BarTopSize(long value) override {
    return Guarded([&]() -> HRESULT {
      // BarTopSize reaches the engine as its bar copy size, at once rather than at the next
      // ApplySettings.
      engine_.SetBarCopySize(value);
      return this->Store(barTopSize_, value, L"BarTopSize");
    });
  }

  STDMETHODIMP get_Fold(long* value) override { return this->Give(value, fold_); }
  STDMETHODIMP put_Fold(long value) override {
    return Guarded([&]() -> HRESULT {
      fold_ = value;  // kept for the host only; the engine never sees it
      this->PropertyChanged(L"Fold");
      return S_OK;
    });
  }

  // The About box is owned by the control window.
  STDMETHODIMP ShowAboutBox() override { return frmAbout::ShowForControl(this->Window()); }

  // hwnd is read only: nonzero starts watching that window and zero stops watching; a null pointer
  // is E_POINTER.
  STDMETHODIMP WatchWheel(long* hwnd) override {
    return Guarded([&]() -> HRESULT {
      if (!hwnd) return E_POINTER;
      if (*hwnd) {
        if (!clsWhell_) {
          clsWhell_ = std::make_unique<WatchWhell>();
          // Only the wheel delta is used; the other three arguments of the watcher's event are
          // ignored.
          clsWhell_->MouseWheel = [this](long& delta, long&, long&, long&) { OnMouseWheel(delta); };
        } else {
          // A watcher that already exists first stops watching its old window before it takes the
          // new one.
          clsWhell_->Watch(nullptr);
        }
        // The long carries the handle value and widens through LONG_PTR to the platform's pointer
        // size.
        clsWhell_->Watch(reinterpret_cast<HWND>(static_cast<LONG_PTR>(*hwnd)));
      } else if (clsWhell_) {
        // With nothing watched there is nothing to stop.
        clsWhell_->Watch(nullptr);
        clsWhell_.reset();
      }
      return S_OK;
    });
  }

  STDMETHODIMP get_StretchSkin(VARIANT_BOOL* value) override { return this->Give(value, Bool(stretchSkin_)); }
  STDMETHODIMP put_StretchSkin(VARIANT_BOOL value) override {
    return Guarded([&]() -> HRESULT {
      engine_.SetStretchSkin(value != VARIANT_FALSE);
      return this->Store(stretchSkin_, value != VARIANT_FALSE, L"StretchSkin");
    });
  }

  STDMETHODIMP get_Theme(VARIANT_BOOL* value) override { return this->Give(value, Bool(theme_)); }
  STDMETHODIMP put_Theme(VARIANT_BOOL value) override {
    // Switching Theme reruns the size rules, so the across side becomes the system thickness or
    // one skin cell.
    return this->StoreFlagChange(theme_, value, L"Theme", [&] { SizeRules(); });
  }

 protected:
  ~ScrollBarControl() override = default;

 private:
  static VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

  // ---- creation, persistence and termination

  void Defaults() {
    // These numbers must match the member initialisers below, the fallbacks in ReadProperties and
    // the defaults in WriteProperties, or a default value would be saved or lost.
    maskColor_ = 0xFF00FF;
    min_ = 0;
    max_ = 100;
    value_ = 0;
    largeChange_ = 10;
    smallChange_ = 1;
    barTopSize_ = 3;
    fold_ = 0;
    stretchSkin_ = true;
    theme_ = false;
    enabled_ = true;
    pointer_.Reset();
  }

  void InitProperties() override {
    // The order matters: defaults first, then a fresh skin, and the engine takes both only in
    // ApplySettings.
    Defaults();
    skin_.InitNew();
    ApplySettings();
  }

  void ReadProperties(IPropertyBag* bag) override {
    enabled_ = this->ReadBool(bag, L"Enabled", true);
    // Read before Uniform and the skin; the window's enable state is set here at once, but only in
    // user mode.
    if (this->Window() && this->UserMode()) EnableWindow(this->Window(), enabled_);
    maskColor_ = static_cast<OLE_COLOR>(this->ReadLong(bag, L"MaskColor", 0xFF00FF));
    pointer_.ReadIcon(bag);
    pointer_.ReadKind(bag);
    min_ = this->ReadLong(bag, L"Min", 0);
    max_ = this->ReadLong(bag, L"Max", 100);
    value_ = this->ReadLong(bag, L"Value", 0);
    largeChange_ = this->ReadLong(bag, L"LargeChange", 10);
    smallChange_ = this->ReadLong(bag, L"SmallChange", 1);
    // Uniform is held until the end because skin_.Read needs it to choose between the shared and
    // the own picture.
    const bool uniform = this->ReadBool(bag, L"Uniform", true);
    barTopSize_ = this->ReadLong(bag, L"BarTopSize", 3);
    fold_ = this->ReadLong(bag, L"Fold", 0);
    stretchSkin_ = this->ReadBool(bag, L"StretchSkin", true);
    theme_ = this->ReadBool(bag, L"Theme", false);
    skin_.Read(bag, uniform);
    // ApplySettings pushes everything that was just read to the engine in one pass.
    ApplySettings();
  }

  void WriteProperties(IPropertyBag* bag) override {
    // Values equal to their defaults are left out; the skin is always saved.
    WriteIf(bag, L"Enabled", WindowEnabled(), true);
    // The cast to long selects the long overload of WriteIf; a bool argument would select the
    // other.
    WriteIf(bag, L"MaskColor", static_cast<long>(maskColor_), 0xFF00FF);
    pointer_.WriteIcon(bag);
    pointer_.WriteKind(bag);
    WriteIf(bag, L"Min", min_, 0);
    WriteIf(bag, L"Max", max_, 100);
    WriteIf(bag, L"Value", value_, 0);
    WriteIf(bag, L"LargeChange", largeChange_, 10);
    WriteIf(bag, L"SmallChange", smallChange_, 1);
    WriteIf(bag, L"Uniform", skin_.Uniform(), true);
    WriteIf(bag, L"BarTopSize", barTopSize_, 3);
    WriteIf(bag, L"Fold", fold_, 0);
    WriteIf(bag, L"StretchSkin", stretchSkin_, true);
    WritePicture(bag, L"Skin", CurrentSkin());
    WriteIf(bag, L"Theme", theme_, false);
  }

  void WriteIf(IPropertyBag* bag, const wchar_t* name, long value, long fallback) {
    if (value != fallback) this->WriteLong(bag, name, value);
  }
  void WriteIf(IPropertyBag* bag, const wchar_t* name, bool value, bool fallback) {
    if (value != fallback) this->WriteBool(bag, name, value);
  }

  // Drops the skin, detaches the engine from the window and stops any wheel watch by destroying
  // the watcher.
  void Terminate() override {
    skin_.Drop();
    engine_.SetHwnd(nullptr);
    clsWhell_.reset();
  }

  // ---- the window

  bool WindowEnabled() const {
    HWND window = this->Window();
    // Only a window in user mode is asked; at design time, or before the window exists, enabled_
    // stands in.
    return window && this->UserMode() ? IsWindowEnabled(window) != FALSE : enabled_;
  }

  IPicture* CurrentSkin() const { return skin_.Current(); }
  HBITMAP CurrentBitmap() const { return BitmapOf(CurrentSkin()); }

  // A Skin put of another Uniform instance.
  void SharedSkinReplaced(IPicture* picture) {
    // Theme mode ignores shared skin swaps; SizeRules picks up the current bitmap when Theme is
    // turned off.
    if (theme_) return;
    engine_.SetSkinHandle(BitmapOf(picture));
    // The next paint runs the size rules with the new cells.
    resizePending_ = true;  // the size rules of the new cells run at the next paint
    if (this->Window()) InvalidateRect(this->Window(), nullptr, FALSE);
  }

  SIZE ClientSize() const { return this->PixelSize(); }

  void ApplySettings() {
    // The range and the step sizes reach the engine before SetValue, so the value is set against
    // the stored range.
    engine_.SetBarCopySize(barTopSize_);
    engine_.SetLargeChange(largeChange_);
    engine_.SetMax(max_);
    engine_.SetMin(min_);
    // At ReadProperties or in the constructor there may be no window yet, and a null handle is
    // passed; OnCreate calls this again once the window exists.
    engine_.SetHwnd(this->Window());
    engine_.SetSmallChange(smallChange_);
    engine_.SetValue(value_);
    engine_.SetEnabled(WindowEnabled());
    const SIZE client = ClientSize();
    // Theme mode detaches any skin, and the two modes pass the size to SetClientRect in different
    // argument positions.
    if (theme_) {
      engine_.SetSkinHandle(nullptr);
      engine_.SetClientRect(client.cx, client.cy, 0, 0);
    } else {
      engine_.SetMaskColor(maskColor_);
      engine_.SetSkinHandle(CurrentBitmap());
      engine_.SetStretchSkin(stretchSkin_);
      engine_.SetClientRect(0, 0, client.cx, client.cy);
    }
  }

  // The size rules: one skin cell (or the system's scroll-bar thickness) across, at least
  // two along; the engine placed in the new client area and the bar drawn.
  void SizeRules() {
    SIZE size = ClientSize();
    // across and along are references into size, so the checks below write straight into the size
    // that is applied.
    long& across = kind_.vertical ? size.cx : size.cy;
    long& along = kind_.vertical ? size.cy : size.cx;
    if (theme_) {
      // Example: a vertical bar of 40×20 with a metric of 17 becomes 17 wide and 34 high.
      const long metric = GetSystemMetrics(kind_.vertical ? SM_CXVSCROLL : SM_CXHSCROLL);
      across = metric;
      if (along < 2 * metric) along = 2 * metric;
      engine_.SetSkinHandle(nullptr);
      // The resize this causes comes back through Resize, which skips SizeRules while SizingWindow
      // is set.
      this->SetPixelSize(size);
      engine_.SetClientRect(size.cx, size.cy, 0, 0);
    } else {
      const HBITMAP skin = CurrentBitmap();
      // Without a skin bitmap the size is left alone and nothing is drawn.
      if (!skin) return;
      const SIZE cell = GetCellSize(skin, 4, 4);
      // Example: a vertical bar with a cell of 16×20 becomes 16 wide and at least 40 high.
      across = kind_.vertical ? cell.cx : cell.cy;
      const long cellAlong = kind_.vertical ? cell.cy : cell.cx;
      if (along < 2 * cellAlong) along = 2 * cellAlong;
      if (engine_.SkinHandle() != skin) engine_.SetSkinHandle(skin);
      this->SetPixelSize(size);
      engine_.SetClientRect(0, 0, size.cx, size.cy);
    }
    Draw(WindowEnabled() ? ScrollBarEngine::kNormal : ScrollBarEngine::kDisabled);
  }

  // kAllParts redraws the whole bar through the engine; no DC is passed here, unlike in Paint.
  void Draw(long state) { Quietly([&] { engine_.DrawControl(state, ScrollBarEngine::kAllParts, nullptr); }); }

  // The size rules change the size themselves: the resize that causes needs no second pass.
  void Resize() override {
    if (!this->SizingWindow()) SizeRules();
  }

  // Design-time drawing and drawing for the host (IViewObject).
  void Paint(HDC dc, const RECT& bounds) override {
    // Catches up on a skin swap or a pending resize before drawing, as OnPaint does for the live
    // window.
    if (!theme_ && (engine_.SkinHandle() != CurrentBitmap() || resizePending_)) {
      resizePending_ = false;
      engine_.SetSkinHandle(CurrentBitmap());
      SizeRules();
    }
    POINT origin;
    // The viewport origin moves to the bounds' corner so that the engine draws there; it is
    // restored afterwards.
    OffsetViewportOrgEx(dc, bounds.left, bounds.top, &origin);
    Quietly([&] {
      engine_.DrawControl(WindowEnabled() ? ScrollBarEngine::kNormal : ScrollBarEngine::kDisabled,
                          ScrollBarEngine::kAllParts, dc);
    });
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  }

  // ---- messages

  static long LowX(LPARAM lp) { return static_cast<short>(LOWORD(lp)); }
  // Both casts go through short, so coordinates left of or above the window stay negative during a
  // captured drag.
  static long HighY(LPARAM lp) { return static_cast<short>(HIWORD(lp)); }

  LRESULT SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) override {
    switch (message) {
      case WM_LBUTTONDOWN:
      // A double-click counts as a further press, so quick clicks on an arrow each take a step.
      case WM_LBUTTONDBLCLK:
        Quietly([&] { engine_.MouseDown(1, LowX(lp), HighY(lp), LOWORD(wp)); });
        SetCapture(window);  // a drag goes on outside the window
        break;
      case WM_LBUTTONUP:
        Quietly([&] { engine_.MouseUp(LowX(lp), HighY(lp)); });
        // The capture is released only if this window holds it.
        if (GetCapture() == window) ReleaseCapture();
        break;
      case WM_MOUSEMOVE:
        OnMouseMove(window, wp, lp);
        break;
      case WM_MOUSELEAVE:
        // The next move then asks for leave tracking again.
        pointerOutside_ = true;
        Quietly([&] { engine_.MouseLeave(); });
        break;
      case WM_ENABLE:
        // put_Enabled and ReadProperties rely on this message to bring the engine and the drawing
        // into line.
        engine_.SetEnabled(wp != 0);
        Draw(wp ? ScrollBarEngine::kNormal : ScrollBarEngine::kDisabled);
        break;
      case WM_SYSCOLORCHANGE:
      case WM_THEMECHANGED:
        // The system metric or the theme may have changed, so the engine is told and the size
        // rules run again.
        engine_.ThemeChanged();
        Quietly([&] { SizeRules(); });
        break;
      case WM_PAINT:
        OnPaint(window);
        // OnPaint validates through BeginPaint, so the previous procedure does not paint over the
        // bar.
        return 0;
      case WM_ERASEBKGND:
        // The background is never erased; the engine's drawing covers the client area.
        return 1;
      default:
        break;
    }
    // Mouse, enable and theme messages also reach the previous procedure after the engine has had
    // them.
    return this->CallPrevious(window, message, wp, lp);
  }

  void OnMouseMove(HWND window, WPARAM wp, LPARAM lp) {
    // Leave tracking is requested once each time the pointer enters; WM_MOUSELEAVE ends it.
    if (pointerOutside_) {
      pointerOutside_ = false;
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
      TrackMouseEvent(&track);
    }
    // wp & 1 is the MK_LBUTTON bit, handed on as the held-button flag.
    Quietly([&] { engine_.MouseMove(static_cast<long>(wp & 1), LowX(lp), HighY(lp)); });
  }

  void OnPaint(HWND window) {
    Quietly([&] {
      // Theme mode reruns the size rules on every paint; skin mode does so only after a skin
      // change or a pending resize.
      if (theme_) {
        SizeRules();
      } else if (engine_.SkinHandle() != CurrentBitmap() || resizePending_) {
        engine_.SetSkinHandle(CurrentBitmap());
        SizeRules();
      }
      resizePending_ = false;
    });
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    if (IsWindowEnabled(window)) {
      // Also ends any auto-repeat and a pressed part; the part under the pointer is hot again.
      Quietly([&] { engine_.MouseLeave(); });
      // The part under the pointer is found from the current cursor position, but only while the
      // pointer is inside.
      if (!pointerOutside_) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        Quietly([&] { engine_.MouseMove(0, p.x, p.y); });
      }
    } else {
      Draw(ScrollBarEngine::kDisabled);
    }
    EndPaint(window, &ps);
  }

  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override {
    // Handled in both modes, before the base procedure, so the engine never keeps a handle of a
    // destroyed window.
    if (message == WM_NCDESTROY) engine_.SetHwnd(nullptr);  // the engine forgets the window that goes
    if (this->UserMode()) {
      switch (message) {
        case WM_CREATE:
          OnCreate(window);
          break;
        case WM_KEYDOWN:
          OnKeyDown(static_cast<short>(wp));
          // Key messages return 0 at once and do not reach the base procedure.
          return 0;
        case WM_KEYUP: {
          short code = static_cast<short>(wp);
          short shift = ShiftState();
          this->RaiseEvent(kKeyUp, code, shift);
          return 0;
        }
        case WM_CHAR: {
          short ascii = 0;
          // The KeyPress event is raised only when the reader yields a character code.
          if (keyAscii_.Read(window, wp, &ascii)) this->RaiseEvent(kKeyPress, ascii);
          return 0;
        }
        case WM_GETDLGCODE:
          // The host's dialog then leaves the arrow keys and characters to the bar instead of
          // moving the focus with them.
          return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETCURSOR:
          // TRUE tells the system that the cursor is already set; otherwise the base procedure
          // chooses one.
          if (pointer_.SetCursorFor(lp)) return TRUE;
          break;
        default:
          break;
      }
    } else if (message == WM_CREATE) {
      // At design time only creation is handled, so the bar is set up and sized but ignores the
      // keyboard.
      OnCreate(window);
    }
    return Base::WindowProc(window, message, wp, lp);
  }

  // The window exists now: the settings go to it.
  void OnCreate(HWND window) {
    // The enable state is set first, so that the WindowEnabled read in ApplySettings sees the
    // window's final state.
    if (this->UserMode()) EnableWindow(window, enabled_);
    ApplySettings();
    SizeRules();
  }

  void OnKeyDown(short code) {
    short shift = ShiftState();
    this->RaiseEvent(kKeyDown, code, shift);
    // The engine gets the key as the host's handler left it.
    Quietly([&] { engine_.KeyDown(code, shift); });
  }

  void OnEngineEvent(long& value, DISPID id) {
    // value arrives by reference from the engine; value_ is set before the event, so handlers
    // reading Value see the new position.
    value_ = value;
    this->RaiseEvent(id);
  }

  // One step a wheel message, whatever its size, through the Value property.
  void OnMouseWheel(long delta) {
    // Example: delta 120 gives value_ - 1, while delta -120 or 0 gives value_ + 1; the long long
    // sum cannot overflow.
    const long long next = static_cast<long long>(value_) + (delta > 0 ? -1 : 1);
    // A step past the limits of long is dropped; otherwise put_Value hands the step to the engine,
    // which clamps it.
    if (next < LONG_MIN || next > LONG_MAX) return;
    put_Value(static_cast<long>(next));
  }

  const ScrollBarKind kind_;
  Engine engine_;
  // Null while no window is watched.
  std::unique_ptr<WatchWhell> clsWhell_;
  KeyAsciiReader keyAscii_;
  // Starts true, so the first mouse move asks for leave tracking.
  bool pointerOutside_ = true;
  // Set by a skin switch and cleared by the paint that reruns the size rules.
  bool resizePending_ = false;

  bool enabled_ = true;  // the window's state while there is no window
  OLE_COLOR maskColor_ = 0xFF00FF;
  long min_ = 0;
  long max_ = 100;
  long value_ = 0;
  long largeChange_ = 10;
  long smallChange_ = 1;
  long barTopSize_ = 3;
  long fold_ = 0;
  bool stretchSkin_ = true;
  bool theme_ = false;
  SurfacePointer pointer_;
  // Its callback runs when another Uniform instance puts a skin; declared after engine_, so it is
  // destroyed first.
  ControlSkin skin_{[this](IPicture* picture) { SharedSkinReplaced(picture); }};
};

}  // namespace albrix
