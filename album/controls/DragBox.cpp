/*
 * Implements a container control whose visible area is an inner picture-box surface that lives
 * only while the control's window does. While there is no surface, property values are kept in
 * fields. They are pushed into the surface when it is created or a value changes, and copied back
 * when it is destroyed, so getters, saving and loading work either way. Surface events are raised
 * to the host under the same names. After the host hears a left-button press, a box whose
 * MinX..MaxX or MinY..MaxY range allows it follows the pointer, through its extender's Left and
 * Top, until the button is released.
 */
#include "DragBox.h"

#include <olectl.h>

#include <cmath>

#include "ContainedControls.h"
#include "ControlObjects.h"
#include "OleColor.h"
#include "PublicFunction.h"
#include "Picture.h"

namespace albrix {

namespace {

constexpr OLE_COLOR kButtonFace = 0x8000000F;
constexpr OLE_COLOR kWindowText = 0x80000012;
// These are the fallback sizes for a saved bag that lacks ScaleWidth or ScaleHeight.
constexpr float kDefaultScaleWidth = 3090;
constexpr float kDefaultScaleHeight = 3885;
// Setting the surface's mouse pointer to this value marks a drag in progress.
constexpr int kCustomPointer = 99;

const ControlClass& DragBoxClass() { return *ThisLibrary().Find(CLSID_DragBox); }

// An omitted optional argument arrives as VT_ERROR and an unset one as VT_EMPTY; neither counts as
// given.
bool Given(const VARIANT& v) { return V_VT(&v) != VT_ERROR && V_VT(&v) != VT_EMPTY; }

std::optional<double> OptionalNumber(const VARIANT& v) {
  VARIANT n;
  VariantInit(&n);
  // Yields nothing for an omitted argument or for one that cannot become a double.
  if (!Given(v) || FAILED(VariantChangeType(&n, const_cast<VARIANT*>(&v), 0, VT_R8))) return std::nullopt;
  return V_R8(&n);
}

float ReadSingle(IPropertyBag* bag, const wchar_t* name, float fallback) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_R4;
  V_R4(&v) = 0;
  // A value missing from the bag, or read as another type, is cleared and the fallback is used.
  if (FAILED(bag->Read(name, &v, nullptr)) || V_VT(&v) != VT_R4) {
    VariantClear(&v);
    return fallback;
  }
  return V_R4(&v);
}

struct TabStopSearch {
  HWND surface;
  bool found;
};

// Ends the search at a window that takes the focus, the box's own surface aside.
BOOL CALLBACK FindTabStop(HWND child, LPARAM search) {
  auto& s = *reinterpret_cast<TabStopSearch*>(search);
  // EnumChildWindows visits nested children too, so any descendant with WS_TABSTOP counts;
  // returning FALSE stops the search at the first one.
  if (child == s.surface || !(GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP)) return TRUE;
  s.found = true;
  return FALSE;
}

}  // namespace

DragBox::DragBox() : DispatchControl(DragBoxClass(), SIZE{206, 259}) {
  backColor_ = kButtonFace;
  foreColor_ = kWindowText;
  enabled_ = true;
  borderStyle_ = 0;
  autoRedraw_ = false;
  currentX_ = currentY_ = 0;
  mousePointer_ = 0;
  scaleMode_ = 1;
  // Whole from creation: an object a script creates gets no InitNew or Load.
  InitProperties();
}

// ---- lifecycle

void DragBox::InitProperties() {
  // The host's ambient font is the starting font; without one, a default font object is made.
  font_ = CopyOfFont(AmbientFont().get());
  if (!font_) font_ = ComRef<IFontDisp>::Adopt(FontSpec{}.CreateFontDisp());
  // Equal bounds mean no dragging, so a new box cannot be dragged until its bounds are set.
  minX_ = minY_ = maxX_ = maxY_ = 0;
  moveIcon_ = EmptyPicture();
  mouseIcon_ = EmptyPicture();
}

void DragBox::ReadProperties(IPropertyBag* bag) {
  // Starts from the defaults, so a property missing from the bag keeps its initial value; each
  // value read goes through its setter, so invalid saved values are refused just as if code had
  // set them.
  InitProperties();
  put_BackColor(ReadLong(bag, L"BackColor", long(kButtonFace)));
  put_ForeColor(ReadLong(bag, L"ForeColor", long(kWindowText)));
  put_Enabled(ReadBool(bag, L"Enabled", true) ? VARIANT_TRUE : VARIANT_FALSE);
  if (ComRef<IFontDisp> font = CopyOfFont(ReadObject(bag, L"Font", nullptr).get())) putref_Font(font.get());
  put_BorderStyle(short(ReadLong(bag, L"BorderStyle", 0)));
  put_AutoRedraw(ReadBool(bag, L"AutoRedraw", false) ? VARIANT_TRUE : VARIANT_FALSE);
  put_CurrentY(ReadSingle(bag, L"CurrentY", 0));
  put_CurrentX(ReadSingle(bag, L"CurrentX", 0));
  put_MousePointer(short(ReadLong(bag, L"MousePointer", 0)));
  putref_Picture(ReadPicture(bag, L"Picture", false).get());
  // Saved sizes restore a user scale only when the saved mode is one: assigning them
  // would otherwise turn every loaded box's twips or pixels into a user scale.
  float height = ReadSingle(bag, L"ScaleHeight", kDefaultScaleHeight);
  short mode = short(ReadLong(bag, L"ScaleMode", 1));
  float width = ReadSingle(bag, L"ScaleWidth", kDefaultScaleWidth);
  // A saved user scale is re-created from its sizes with origin 0,0. Any other mode is set
  // directly, and a mode the setter refuses falls back to twips.
  if (mode == PictureBox::kUser) {
    SetUserScale(0, 0, width, height);
  } else if (FAILED(put_ScaleMode(mode))) {
    put_ScaleMode(PictureBox::kTwips);
  }
  // The bounds are stored directly, without a property change notice.
  minX_ = ReadLong(bag, L"MinX", 0);
  minY_ = ReadLong(bag, L"MinY", 0);
  maxX_ = ReadLong(bag, L"MaxX", 0);
  maxY_ = ReadLong(bag, L"MaxY", 0);
  // Icons replace the empty defaults only when the bag holds one.
  if (ComRef<IPictureDisp> icon = ReadPicture(bag, L"MoveIcon", true)) moveIcon_ = icon;
  if (ComRef<IPictureDisp> icon = ReadPicture(bag, L"MouseIcon", true)) mouseIcon_ = icon;
}

void DragBox::WriteProperties(IPropertyBag* bag) {
  float value = 0;
  WriteLong(bag, L"BackColor", long(backColor_));
  WriteLong(bag, L"ForeColor", long(foreColor_));
  WriteBool(bag, L"Enabled", enabled_);
  WriteObject(bag, L"Font", font_.get());
  WriteLong(bag, L"BorderStyle", borderStyle_);
  WriteBool(bag, L"AutoRedraw", autoRedraw_);
  auto writeSingle = [&](const wchar_t* name, float single) {
    VARIANT v;
    V_VT(&v) = VT_R4;
    V_R4(&v) = single;
    bag->Write(name, &v);
  };
  // Current position and scale sizes come through the getters, so a live surface's values are
  // saved rather than stale fields.
  get_CurrentY(&value);
  writeSingle(L"CurrentY", value);
  get_CurrentX(&value);
  writeSingle(L"CurrentX", value);
  short pointer = 0;
  get_MousePointer(&pointer);
  WriteLong(bag, L"MousePointer", pointer);
  // Empty pictures are left out of the bag; loading then keeps the empty default.
  if (PictureType(picture_.get()) != PICTYPE_NONE) WriteObject(bag, L"Picture", picture_.get());
  get_ScaleHeight(&value);
  writeSingle(L"ScaleHeight", value);
  // On loading, the saved mode decides whether the two sizes around it become a user scale.
  WriteLong(bag, L"ScaleMode", scaleMode_);
  get_ScaleWidth(&value);
  writeSingle(L"ScaleWidth", value);
  WriteLong(bag, L"MinX", minX_);
  WriteLong(bag, L"MinY", minY_);
  WriteLong(bag, L"MaxX", maxX_);
  WriteLong(bag, L"MaxY", maxY_);
  if (PictureType(moveIcon_.get()) != PICTYPE_NONE) WriteObject(bag, L"MoveIcon", moveIcon_.get());
  if (PictureType(mouseIcon_.get()) != PICTYPE_NONE) WriteObject(bag, L"MouseIcon", mouseIcon_.get());
}

void DragBox::Terminate() { DestroySurface(); }

LRESULT DragBox::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_CREATE:
      CreateSurface(window);
      return 0;
    // Before the window goes, the surface's values are copied into the fields.
    case WM_DESTROY:
      DestroySurface();
      return 0;
    case WM_PARENTNOTIFY:
      // Controls the host places in the box are created after the surface: keep the
      // surface beneath them.
      if (LOWORD(wp) == WM_CREATE && Box() && Box()->Window()) {
        SetWindowPos(Box()->Window(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // A newly placed child may take the focus, so the tab stop is worked out again.
        ApplyTabStop(window);
      }
      return 0;
    case WM_MOUSEACTIVATE:
      // A click activates the control's user interface only when no placed child can take the
      // focus; the window is activated either way.
      if (UserMode() && !HoldsFocusTaker(window)) UIActivate();
      return MA_ACTIVATE;
    case WM_SETFOCUS:
      DispatchControl::WindowProc(window, message, wp, lp);  // the host hears of it
      // The focus is passed on to the surface, whose key events then reach the host as this
      // control's events.
      if (Box() && Box()->Window()) SetFocus(Box()->Window());
      return 0;
    default:
      return DispatchControl::WindowProc(window, message, wp, lp);
  }
}

void DragBox::CreateSurface(HWND window) {
  // WS_CLIPCHILDREN keeps the control's own painting off the surface and the placed children.
  SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_CLIPCHILDREN);
  ApplyBorder(window);
  // The surface starts from the fields, which hold the values from loading, from the setters or
  // from the last surface.
  SurfaceSettings settings{backColor_, foreColor_, autoRedraw_, scaleMode_, mousePointer_, SpecOf(font_.get())};
  surface_ = std::make_unique<DragBoxSurface>(window, settings, [this](PartEvent& e) { OnSurfaceEvent(e); });
  PictureBox& box = surface_->Box();
  // A user scale is passed as left, top, right and bottom: a stored origin of 10,10 with a size of
  // 100 by 50 becomes Scale(10, 10, 110, 60).
  if (scaleMode_ == PictureBox::kUser) box.Scale(userLeft_, userTop_, userLeft_ + userWidth_, userTop_ + userHeight_);
  box.CurrentX = currentX_;
  box.CurrentY = currentY_;
  ComRef<IPicture> picture = picture_.As<IPicture>(IID_IPicture);
  // A picture that does not offer IPicture is not shown.
  if (picture) box.SetPicture(picture.get());
  box.SetMouseIcon(PointerOf(mouseIcon_.get()));
  if (!enabled_) box.SetEnabled(false);
  ApplyTabStop(window);
}

// A box that holds no control taking the focus takes it itself (by a click, and by Tab
// where its host keeps it a tab stop), so that its keys reach its host.
bool DragBox::HoldsFocusTaker(HWND window) const {
  TabStopSearch search{Box() ? Box()->Window() : nullptr, false};
  EnumChildWindows(window, FindTabStop, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The control itself is a tab stop only when it holds no focus taker, so Tab stops either on the
// control or on its children, never on both.
void DragBox::ApplyTabStop(HWND window) const {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(window, GWL_STYLE, HoldsFocusTaker(window) ? style & ~WS_TABSTOP : style | WS_TABSTOP);
}

void DragBox::DestroySurface() {
  // A second call, from Terminate or WM_DESTROY, finds no surface and does nothing.
  if (!surface_) return;
  PictureBox& box = surface_->Box();
  // The live values are read back so the getters and saving still report them once the window is
  // gone.
  currentX_ = static_cast<float>(box.CurrentX);
  currentY_ = static_cast<float>(box.CurrentY);
  mousePointer_ = static_cast<short>(box.MousePointer());
  scaleMode_ = static_cast<short>(box.ScaleMode());
  userLeft_ = box.ScaleLeft();
  userTop_ = box.ScaleTop();
  userWidth_ = box.ScaleWidth();
  userHeight_ = box.ScaleHeight();
  surface_.reset();
}

void DragBox::Resize() {
  if (Box()) {
    RECT inner;
    GetClientRect(Window(), &inner);
    // The surface fills the client area, which lies inside any sunken border.
    Box()->Move(0, 0, inner.right, inner.bottom);
  }
}

void DragBox::Paint(HDC dc, const RECT& bounds) { FillSolid(dc, bounds, backColor_); }

// ---- surface events

void DragBox::OnSurfaceEvent(PartEvent& e) {
  ComRef<IOleObject> keep(this);  // a host handler may release the box (unloading its form)
  // Surface events are matched by name; a name not in the table is not raised.
  static const struct {
    const wchar_t* name;
    EventId id;
  } kEvents[] = {{L"Click", kClick},       {L"DblClick", kDblClick},   {L"KeyDown", kKeyDown}, {L"KeyPress", kKeyPress},
                 {L"KeyUp", kKeyUp},       {L"MouseDown", kMouseDown}, {L"MouseMove", kMouseMove},
                 {L"MouseUp", kMouseUp},   {L"Paint", kPaint},         {L"Resize", kResize}};
  for (const auto& event : kEvents) {
    if (e.name != event.name) continue;
    // Mouse events are routed to OnMouse by the id range from kMouseDown to kMouseUp.
    if (event.id >= kMouseDown && event.id <= kMouseUp) return OnMouse(event.id, e);
    if (event.id == kKeyDown || event.id == kKeyUp) {
      // The key code and shift state arrive as longs and are raised as shorts.
      short key = short(e.Long(0)), shift = short(e.Long(1));
      return RaiseEvent(event.id, key, shift);
    }
    if (event.id == kKeyPress) {
      short key = short(e.Long(0));
      return RaiseEvent(event.id, key);
    }
    return RaiseEvent(event.id);
  }
}

void DragBox::OnMouse(DISPID id, PartEvent& e) {
  short button = short(e.Long(0)), shift = short(e.Long(1));
  float x = float(e.Double(2)), y = float(e.Double(3));
  RaiseEvent(id, button, shift, x, y);  // the host's handler comes first
  if (!surface_) return;                // ... and may have closed the window
  // BeginDrag sees every press and filters out those that cannot start a drag.
  if (id == kMouseDown) BeginDrag(button, x, y);
  // Moves and releases count only while the pointer marks a drag, so a press that started no drag
  // leaves them alone.
  if (id == kMouseMove && Dragging()) DragTo(x, y);
  if (id == kMouseUp && Dragging()) EndDrag();
}

// ---- dragging

bool DragBox::Dragging() const { return Box() && Box()->MousePointer() == kCustomPointer; }

// The box's extent in the container's units (pixels) against the range of its bounds.
bool DragBox::CanDragVertically() const { return minY_ < maxY_ && PixelSize().cy > double(maxY_) - minY_; }
// For example, MinX 0 and MaxX 100 allow a horizontal drag of a box 300 pixels wide, but not of
// one 80 wide.
bool DragBox::CanDragHorizontally() const { return minX_ < maxX_ && PixelSize().cx > double(maxX_) - minX_; }

// A pointer position in the box's scale as whole pixels: only differences of two are used,
// so the scale's origin does not matter.
POINT DragBox::InPixels(float x, float y) const {
  // Converts from the surface's current scale mode, then rounds to whole pixels.
  const int mode = Box()->ScaleMode();
  return {std::lrint(Box()->ConvertX(x, mode, PictureBox::kPixels)),
          std::lrint(Box()->ConvertY(y, mode, PictureBox::kPixels))};
}

void DragBox::BeginDrag(short button, float x, float y) {
  // Equal bounds on both axes, a button other than the left one, or bounds that no axis can use
  // all leave the press alone.
  if (maxY_ == minY_ && maxX_ == minX_) return;
  if (button != 1 || !(CanDragVertically() || CanDragHorizontally())) return;
  SetPointerPicture(moveIcon_.get());
  Box()->SetMousePointer(kCustomPointer);
  pressed_ = InPixels(x, y);
}

void DragBox::DragTo(float x, float y) {
  // Without an extender there is no Left or Top to change.
  ComRef<IDispatch> extender = Extender();
  if (!extender) return;
  auto member = [&](const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    extender->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
  };
  // Reads an extender property as a long, giving 0 when it cannot be read or converted; member
  // names are looked up on every call.
  auto read = [&](const wchar_t* name) {
    VARIANT v;
    VariantInit(&v);
    DISPPARAMS none{};
    extender->Invoke(member(name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
    VariantChangeType(&v, &v, 0, VT_I4);
    return V_VT(&v) == VT_I4 ? long(V_I4(&v)) : 0L;
  };
  long top = read(L"Top"), left = read(L"Left");
  const POINT at = InPixels(x, y);
  if (CanDragVertically()) {
    // pressed_ never changes because the box moves under the pointer: with pressed_.y at 10 and
    // the pointer at 25, Top grows by 15, and after the move the pointer is again 10 into the box.
    top += at.y - pressed_.y;
    // The result is held within MinY..MaxY: Top 90 moved by 30 with MaxY 100 stops at 100.
    top = top > maxY_ ? maxY_ : top < minY_ ? minY_ : top;
  }
  if (CanDragHorizontally()) {
    left += at.x - pressed_.x;
    left = left > maxX_ ? maxX_ : left < minX_ ? minX_ : left;
  }
  VARIANT args[2];  // last first
  V_VT(&args[0]) = VT_I4, V_I4(&args[0]) = top;
  V_VT(&args[1]) = VT_I4, V_I4(&args[1]) = left;
  DISPPARAMS params{args, nullptr, 2, 0};
  // Calls the extender's Move with Left, then Top, so both are set even when one axis is fixed;
  // the result of the call is not checked.
  extender->Invoke(member(L"Move"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

void DragBox::EndDrag() {
  // Restores the mouse icon and the normal pointer, which also ends Dragging().
  SetPointerPicture(mouseIcon_.get());
  Box()->SetMousePointer(0);
}

void DragBox::SetPointerPicture(IPictureDisp* picture) {
  if (Box()) Box()->SetMouseIcon(PointerOf(picture));
}

// ---- Enabled, passed on to the controls the host placed in the box

void DragBox::PassEnabledToContainedControls() {
  ComRef<IOleClientSite> site;
  // The client site lets the helper reach the controls placed in this box.
  GetClientSite(site.put());
  albrix::PassEnabledToContainedControls(site.get(), Window(), enabled_);
}

// ---- properties

// The colours are plain numbers in the type library, system colours included.
STDMETHODIMP DragBox::get_BackColor(long* value) { return Give(value, long(backColor_)); }
STDMETHODIMP DragBox::put_BackColor(long setting) {
  const OLE_COLOR value = OLE_COLOR(setting);
  return Guarded([&]() -> HRESULT {
    // An invalid colour is refused before anything changes; a valid one is stored as given, system
    // colours included, and only translated for the surface.
    if (!ValidOleColor(value)) return InvalidPropertyValue(L"DragBox");
    backColor_ = value;
    if (Box()) Box()->SetBackColor(TranslateColor(value));
    PropertyChanged(L"BackColor");
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_ForeColor(long* value) { return Give(value, long(foreColor_)); }
STDMETHODIMP DragBox::put_ForeColor(long setting) {
  const OLE_COLOR value = OLE_COLOR(setting);
  return Guarded([&]() -> HRESULT {
    if (!ValidOleColor(value)) return InvalidPropertyValue(L"DragBox");
    foreColor_ = value;
    if (Box()) Box()->SetForeColor(TranslateColor(value));
    PropertyChanged(L"ForeColor");
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_Enabled(VARIANT_BOOL* value) { return Give(value, enabled_ ? VARIANT_TRUE : VARIANT_FALSE); }
STDMETHODIMP DragBox::put_Enabled(VARIANT_BOOL value) {
  return Guarded([&]() -> HRESULT {
    enabled_ = value != VARIANT_FALSE;
    if (Box()) Box()->SetEnabled(enabled_);
    PropertyChanged(L"Enabled");
    // The placed controls follow the box's Enabled setting.
    PassEnabledToContainedControls();
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_Font(IFontDisp** value) { return GiveObject(font_.get(), value); }
STDMETHODIMP DragBox::put_Font(IFontDisp* value) { return putref_Font(value); }
STDMETHODIMP DragBox::putref_Font(IFontDisp* value) {
  return Guarded([&]() -> HRESULT {
    ComRef<IFontDisp> font = CopyOfFont(value);
    // A font that cannot be copied is refused, and the old one is kept.
    if (!font) return InvalidPropertyValue(L"DragBox");
    font_ = font;
    if (Box()) Box()->SetFont(SpecOf(font_.get()));
    PropertyChanged(L"Font");
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_BorderStyle(short* value) { return Give(value, borderStyle_); }
// The border is the control window's own (1: sunken); the surface fills what is inside it.
void DragBox::ApplyBorder(HWND window) const {
  LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, borderStyle_ == 1 ? style | WS_EX_CLIENTEDGE : style & ~WS_EX_CLIENTEDGE);
  // SWP_FRAMECHANGED makes the window recompute its frame, so a border change shows at once.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

STDMETHODIMP DragBox::put_BorderStyle(short value) {
  return Guarded([&]() -> HRESULT {
    if (value != 0 && value != 1) return InvalidPropertyValue(L"DragBox");
    borderStyle_ = value;
    if (Window()) ApplyBorder(Window());
    PropertyChanged(L"BorderStyle");
    return S_OK;
  });
}

STDMETHODIMP DragBox::Refresh() {
  return Guarded([&]() -> HRESULT {
    if (Box()) Box()->Refresh();
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_AutoRedraw(VARIANT_BOOL* value) { return Give(value, autoRedraw_ ? VARIANT_TRUE : VARIANT_FALSE); }
STDMETHODIMP DragBox::put_AutoRedraw(VARIANT_BOOL value) {
  return Guarded([&]() -> HRESULT {
    autoRedraw_ = value != VARIANT_FALSE;
    if (Box()) Box()->SetAutoRedraw(autoRedraw_);
    PropertyChanged(L"AutoRedraw");
    return S_OK;
  });
}

// Position getters read the live surface when there is one; otherwise they read the stored fields.
STDMETHODIMP DragBox::get_CurrentY(float* value) { return Give(value, Box() ? float(Box()->CurrentY) : currentY_); }
STDMETHODIMP DragBox::put_CurrentY(float value) {
  return Guarded([&]() -> HRESULT {
    currentY_ = value;
    if (Box()) Box()->CurrentY = value;
    PropertyChanged(L"CurrentY");
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_CurrentX(float* value) { return Give(value, Box() ? float(Box()->CurrentX) : currentX_); }
STDMETHODIMP DragBox::put_CurrentX(float value) {
  return Guarded([&]() -> HRESULT {
    currentX_ = value;
    if (Box()) Box()->CurrentX = value;
    PropertyChanged(L"CurrentX");
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_hwnd(long* value) {
  // Returns the surface's window, the one that draws and takes the mouse, or 0 when there is no
  // surface.
  return Guarded(
      [&]() -> HRESULT { return Give(value, long(reinterpret_cast<LONG_PTR>(Box() ? Box()->Window() : nullptr))); });
}

STDMETHODIMP DragBox::get_hdc(long* value) { return Give(value, long(reinterpret_cast<LONG_PTR>(Box() ? Box()->hDC() : nullptr))); }

STDMETHODIMP DragBox::Cls() {
  return Guarded([&]() -> HRESULT {
    if (Box()) Box()->Cls();
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_MousePointer(short* value) {
  return Guarded([&]() -> HRESULT { return Give(value, Box() ? short(Box()->MousePointer()) : mousePointer_); });
}
STDMETHODIMP DragBox::put_MousePointer(short value) {
  return Guarded([&]() -> HRESULT {
    mousePointer_ = value;
    if (Box()) Box()->SetMousePointer(value);
    PropertyChanged(L"MousePointer");
    return S_OK;
  });
}

STDMETHODIMP DragBox::PaintPicture(IPictureDisp* picture, float x1, float y1, VARIANT width1, VARIANT height1,
                                   VARIANT x2, VARIANT y2, VARIANT width2, VARIANT height2, VARIANT opcode) {
  return Guarded([&]() -> HRESULT {
    ComRef<IPicture> p = ComRef<IPictureDisp>(picture).As<IPicture>(IID_IPicture);
    if (!p) return RaiseError(481);  // invalid picture
    if (!Box()) return S_OK;
    // Omitted sizes and positions stay empty for the surface's PaintPicture to settle; a given
    // opcode is rounded to a whole number.
    PictureArea area{OptionalNumber(width1), OptionalNumber(height1), OptionalNumber(x2), OptionalNumber(y2),
                     OptionalNumber(width2), OptionalNumber(height2), std::nullopt};
    if (auto op = OptionalNumber(opcode)) area.opcode = static_cast<DWORD>(std::llround(*op));
    Box()->PaintPicture(p.get(), x1, y1, area);
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_Picture(IPictureDisp** value) { return GiveObject(picture_.get(), value); }
STDMETHODIMP DragBox::put_Picture(IPictureDisp* value) { return putref_Picture(value); }
STDMETHODIMP DragBox::putref_Picture(IPictureDisp* value) {
  return Guarded([&]() -> HRESULT {
    picture_ = value;
    if (Box()) Box()->SetPicture(picture_.As<IPicture>(IID_IPicture).get());
    PropertyChanged(L"Picture");
    return S_OK;
  });
}

// Switching to a user scale keeps the current sizes as its width and height with origin 0,0: a box
// 3090 twips wide becomes a user scale 3090 wide. When a user scale is already in force, it stays
// as it is.
void DragBox::StartUserScale() {
  if (scaleMode_ == PictureBox::kUser) return;
  float width = 0, height = 0;
  get_ScaleWidth(&width);
  get_ScaleHeight(&height);
  userLeft_ = userTop_ = 0;
  userWidth_ = width;
  userHeight_ = height;
  scaleMode_ = PictureBox::kUser;
}

STDMETHODIMP DragBox::Scale_(VARIANT x1, VARIANT y1, VARIANT x2, VARIANT y2) {
  return Guarded([&]() -> HRESULT {
    auto left = OptionalNumber(x1), top = OptionalNumber(y1), right = OptionalNumber(x2), bottom = OptionalNumber(y2);
    // All four corners or none must be given: none goes back to twips, and a partial set is
    // refused.
    bool all = left && top && right && bottom, none = !Given(x1) && !Given(y1) && !Given(x2) && !Given(y2);
    if (!all && !none) return RaiseError(5);
    if (none) return put_ScaleMode(PictureBox::kTwips);
    // Corners (0,0) and (100,50) give a scale 100 wide and 50 high.
    SetUserScale(*left, *top, *right - *left, *bottom - *top);
    return S_OK;
  });
}

void DragBox::SetUserScale(double left, double top, double width, double height) {
  scaleMode_ = PictureBox::kUser;
  userLeft_ = left;
  userTop_ = top;
  userWidth_ = width;
  userHeight_ = height;
  if (Box()) Box()->Scale(left, top, left + width, top + height);
}

STDMETHODIMP DragBox::get_ScaleHeight(float* value) {
  return Guarded([&]() -> HRESULT {
    // The height comes from the live surface, or else the stored user height, or else the
    // control's pixel height converted to the current mode.
    if (Box()) return Give(value, float(Box()->ScaleHeight()));
    if (scaleMode_ == PictureBox::kUser) return Give(value, float(userHeight_));
    return Give(value, float(PictureBox::ScaleY(PixelSize().cy, PictureBox::kPixels, scaleMode_)));
  });
}
STDMETHODIMP DragBox::put_ScaleHeight(float value) {
  return Guarded([&]() -> HRESULT {
    // Setting a size turns on a user scale first, keeping the other size as it was.
    StartUserScale();
    userHeight_ = value;
    if (Box()) Box()->SetScaleHeight(value);
    PropertyChanged(L"ScaleHeight");
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_ScaleMode(short* value) { return Give(value, scaleMode_); }
STDMETHODIMP DragBox::put_ScaleMode(short value) {
  return Guarded([&]() -> HRESULT {
    if (value < 0 || value > 8 || value == 4) return InvalidPropertyValue(L"DragBox");  // no character cells
    // Choosing user mode adopts the current sizes, unless a user scale is already in force.
    if (value == PictureBox::kUser)
      StartUserScale();
    else
      scaleMode_ = value;
    if (Box()) Box()->SetScaleMode(value);
    PropertyChanged(L"ScaleMode");
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_ScaleWidth(float* value) {
  return Guarded([&]() -> HRESULT {
    if (Box()) return Give(value, float(Box()->ScaleWidth()));
    if (scaleMode_ == PictureBox::kUser) return Give(value, float(userWidth_));
    return Give(value, float(PictureBox::ScaleX(PixelSize().cx, PictureBox::kPixels, scaleMode_)));
  });
}
STDMETHODIMP DragBox::put_ScaleWidth(float value) {
  return Guarded([&]() -> HRESULT {
    StartUserScale();
    userWidth_ = value;
    if (Box()) Box()->SetScaleWidth(value);
    PropertyChanged(L"ScaleWidth");
    return S_OK;
  });
}

STDMETHODIMP DragBox::ScaleY(float height, VARIANT fromScale, VARIANT toScale, float* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    // An omitted source scale means himetric, and an omitted target means the current scale mode.
    int from = int(OptionalNumber(fromScale).value_or(PictureBox::kHimetric)),
        to = int(OptionalNumber(toScale).value_or(scaleMode_));
    *result = float(Box() ? Box()->ConvertY(height, from, to) : PictureBox::ScaleY(height, from, to));
    return S_OK;
  });
}

STDMETHODIMP DragBox::ScaleX(float width, VARIANT fromScale, VARIANT toScale, float* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    int from = int(OptionalNumber(fromScale).value_or(PictureBox::kHimetric)),
        to = int(OptionalNumber(toScale).value_or(scaleMode_));
    *result = float(Box() ? Box()->ConvertX(width, from, to) : PictureBox::ScaleX(width, from, to));
    return S_OK;
  });
}

STDMETHODIMP DragBox::TextWidth(BSTR text, float* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    *result = Box() ? float(Box()->TextWidth(std::wstring(text ? text : L"", SysStringLen(text)))) : 0.0f;
    return S_OK;
  });
}

STDMETHODIMP DragBox::TextHeight(BSTR text, float* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    *result = Box() ? float(Box()->TextHeight(std::wstring(text ? text : L"", SysStringLen(text)))) : 0.0f;
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_MinX(long* value) { return Give(value, minX_); }
// The bounds are not checked against each other; a drag uses an axis only where its min is below
// its max.
STDMETHODIMP DragBox::put_MinX(long value) {
  return Guarded([&] { return Store(minX_, value, L"MinX"); });
}
STDMETHODIMP DragBox::get_MinY(long* value) { return Give(value, minY_); }
STDMETHODIMP DragBox::put_MinY(long value) {
  return Guarded([&] { return Store(minY_, value, L"MinY"); });
}
STDMETHODIMP DragBox::get_MaxX(long* value) { return Give(value, maxX_); }
STDMETHODIMP DragBox::put_MaxX(long value) {
  return Guarded([&] { return Store(maxX_, value, L"MaxX"); });
}
STDMETHODIMP DragBox::get_MaxY(long* value) { return Give(value, maxY_); }
STDMETHODIMP DragBox::put_MaxY(long value) {
  return Guarded([&] { return Store(maxY_, value, L"MaxY"); });
}

STDMETHODIMP DragBox::get_MoveIcon(IPictureDisp** value) { return GiveObject(moveIcon_.get(), value); }
STDMETHODIMP DragBox::put_MoveIcon(IPictureDisp* value) { return putref_MoveIcon(value); }
STDMETHODIMP DragBox::putref_MoveIcon(IPictureDisp* value) {
  return Guarded([&]() -> HRESULT {
    // A new move icon is used from the next drag start.
    moveIcon_ = PictureOrEmpty(value);
    PropertyChanged(L"MoveIcon");
    return S_OK;
  });
}

STDMETHODIMP DragBox::get_MouseIcon(IPictureDisp** value) { return GiveObject(mouseIcon_.get(), value); }
STDMETHODIMP DragBox::put_MouseIcon(IPictureDisp* value) { return putref_MouseIcon(value); }
STDMETHODIMP DragBox::putref_MouseIcon(IPictureDisp* value) {
  return Guarded([&]() -> HRESULT {
    // A new mouse icon reaches the surface only when the surface is made or when a drag ends.
    mouseIcon_ = PictureOrEmpty(value);
    PropertyChanged(L"MouseIcon");
    return S_OK;
  });
}

}  // namespace albrix
