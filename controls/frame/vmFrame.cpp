/*
 * Implements the frame control: its automation properties, saving and loading through a property
 * bag, window messages and events, and painting. Each property lives in a member field; most
 * setters go through Store, the rest set the field and call PropertyChanged themselves, and Paint
 * copies the fields into a FrameLook for PaintFrame. The font is kept twice: font_ is the object
 * the Font property gives out and saves, while surfaceFont_ is a clone that FontBold, FontName,
 * FontSize and the other font sub-properties change and painting uses. SurfaceFontFromHeld
 * rebuilds that clone at init, on load and in putref_Font.
 */
#include "vmFrame.h"

#include <algorithm>
#include <cmath>

#include "ComGuard.h"
#include "ContainedControls.h"
#include "FramePaint.h"
#include "GdiObject.h"
#include "PublicFunction.h"
#include "SkinPicture.h"
#include "frmAbout.h"

namespace albrix {

namespace {

// Defaults shared by InitProperties, ReadProperties and WriteProperties; kBorderColor also serves
// as the default disabled border colour.
constexpr OLE_COLOR kBackColor = 0xFFFFFF;
constexpr OLE_COLOR kTextColor = 0;
constexpr OLE_COLOR kDisabledTextColor = 0x808080;
constexpr OLE_COLOR kBorderColor = 0xC0C0A0;
constexpr OLE_COLOR kBorderShadowColor = 0x808080;
constexpr long kBevelAngle = 6;
// The upper bound put_FontSize clamps to; in the CY units IFont takes this is 163840000.
constexpr double kLargestFontSize = 16384;  // points

VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
// A null BSTR gives an empty string, since SysStringLen returns 0 for null; the length comes from
// the BSTR, so embedded nulls are kept.
std::wstring ToText(BSTR value) { return std::wstring(value ? value : L"", SysStringLen(value)); }
// Converts the IPictureDisp a host passes into the IPicture the frame stores.
ComRef<IPicture> PictureOf(IPictureDisp* picture) {
  return ComRef<IPictureDisp>(picture).As<IPicture>(IID_IPicture);
}

}  // namespace

// Describes the control by the first class of its library with a default extent of 160 by 100,
// then sets every property to its default.
vmFrame::vmFrame() : DispatchControl(ThisLibrary().classes[0], SIZE{160, 100}) { InitProperties(); }

std::wstring vmFrame::DisplayName() const {
  VARIANT name;
  VariantInit(&name);
  // The container's ambient display name when it gives one as a BSTR, otherwise "vmFrame"; this is
  // the caption's default, so each caller compares against the name in effect at that moment.
  std::wstring text = L"vmFrame";
  if (SUCCEEDED(Ambient(DISPID_AMBIENT_DISPLAYNAME, &name)) && V_VT(&name) == VT_BSTR)
    text.assign(V_BSTR(&name), SysStringLen(V_BSTR(&name)));
  // Frees the BSTR the ambient call may have returned; an empty variant is left as it is.
  VariantClear(&name);
  return text;
}

void vmFrame::SurfaceFontFromHeld() {
  // The old copy is dropped first, so with no held font the sub-properties read FALSE, 0 and an
  // empty name and Paint uses the stock GUI font; changes made through FontBold, FontName and the
  // like are lost each time this runs.
  surfaceFont_.reset();
  if (font_.Font()) font_.Font()->Clone(surfaceFont_.put());
}

void vmFrame::InitProperties() {
  caption_ = DisplayName();
  backColor_ = kBackColor;
  enabled_ = true;
  textColor_ = kTextColor;
  disabledTextColor_ = kDisabledTextColor;
  borderColor_ = kBorderColor;
  disabledBorderColor_ = kBorderColor;
  borderShadowColor_ = kBorderShadowColor;
  captionAlignment_ = 0;
  bevelAngle_ = kBevelAngle;
  borderStyle_ = kBorderRound;
  autoChildEnabled_ = true;
  theme_ = false;
  pointer_.Reset();
  picture_.reset();
  // The held font starts as a copy of the ambient font, so WriteProperties leaves Font out until
  // its look differs.
  font_.SetCopyOf(AmbientFont().get());
  SurfaceFontFromHeld();
  dragDrop_.SetDropMode(Window(), 0);
}

void vmFrame::ReadProperties(IPropertyBag* bag) {
  // Keys are read in the order WriteProperties writes them, except Enabled, which comes last.
  backColor_ = OLE_COLOR(ReadLong(bag, L"BackColor", long(kBackColor)));
  // Read here to keep the key order, but stored and applied to the window only after the other
  // properties.
  const long dropMode = ReadLong(bag, L"OLEDropMode", 0);
  caption_ = ReadString(bag, L"Caption", DisplayName());
  textColor_ = OLE_COLOR(ReadLong(bag, L"TextColor", long(kTextColor)));
  disabledTextColor_ = OLE_COLOR(ReadLong(bag, L"DisabledTextColor", long(kDisabledTextColor)));
  borderColor_ = OLE_COLOR(ReadLong(bag, L"BorderColor", long(kBorderColor)));
  disabledBorderColor_ = OLE_COLOR(ReadLong(bag, L"DisabledBorderColor", long(kBorderColor)));
  pointer_.ReadKind(bag);
  pointer_.ReadIcon(bag);
  autoChildEnabled_ = ReadBool(bag, L"AutoChiderEnabled", true);
  // Any stored number is accepted and narrowed to short.
  borderStyle_ = short(ReadLong(bag, L"BorderStyle", kBorderRound));
  picture_ = ReadPicture(bag, L"Picture");
  borderShadowColor_ = OLE_COLOR(ReadLong(bag, L"BorderShadowColor", long(kBorderShadowColor)));
  captionAlignment_ = ReadLong(bag, L"CaptionAlignment", 0);
  // A saved font replaces the held one; with none the frame follows the ambient font again. Either
  // way the surface copy is rebuilt, so sub-property changes do not survive a load.
  if (ComRef<IFont> saved = FontHolder::Read(bag, L"Font"))
    font_.Set(saved.get());
  else
    font_.SetCopyOf(AmbientFont().get());
  SurfaceFontFromHeld();
  bevelAngle_ = ReadLong(bag, L"BevelAngle", kBevelAngle);
  theme_ = ReadBool(bag, L"Theme", false);
  oleDropMode_ = dropMode;
  dragDrop_.SetDropMode(Window(), oleDropMode_);
  // Last, through the setter, so the controls the frame holds follow it.
  put_Enabled(Bool(ReadBool(bag, L"Enabled", true)));
}

// A value equal to its default is left out: reading gives the default back.
void vmFrame::WriteProperties(IPropertyBag* bag) {
  WriteIf(bag, L"BackColor", long(backColor_), long(kBackColor));
  WriteIf(bag, L"Enabled", enabled_, true);
  WriteIf(bag, L"OLEDropMode", oleDropMode_, 0L);
  // Compared with the current display name: a caption equal to the container's name is not written
  // and on loading becomes whatever name the container gives then.
  WriteIf(bag, L"Caption", caption_, DisplayName());
  WriteIf(bag, L"TextColor", long(textColor_), long(kTextColor));
  WriteIf(bag, L"DisabledTextColor", long(disabledTextColor_), long(kDisabledTextColor));
  WriteIf(bag, L"BorderColor", long(borderColor_), long(kBorderColor));
  WriteIf(bag, L"DisabledBorderColor", long(disabledBorderColor_), long(kBorderColor));
  pointer_.WriteKind(bag);
  pointer_.WriteIcon(bag);
  WriteIf(bag, L"AutoChiderEnabled", autoChildEnabled_, true);
  WriteIf(bag, L"BorderStyle", long(borderStyle_), long(kBorderRound));
  // A picture is written only when one is set.
  if (picture_) WritePicture(bag, L"Picture", picture_.get());
  WriteIf(bag, L"BorderShadowColor", long(borderShadowColor_), long(kBorderShadowColor));
  WriteIf(bag, L"CaptionAlignment", captionAlignment_, 0L);
  // Only the held font is saved, and only when it looks different from the ambient font;
  // surface-copy changes are not saved.
  if (!FontHolder::SameLook(font_.Font(), AmbientFont().get())) FontHolder::Write(bag, L"Font", font_.Font());
  WriteIf(bag, L"BevelAngle", bevelAngle_, kBevelAngle);
  WriteIf(bag, L"Theme", theme_, false);
}

// ---- properties

HRESULT vmFrame::StoreColour(OLE_COLOR& stored, OLE_COLOR setting, const wchar_t* name) {
  // Colours go through the same Store path as the other values.
  return Store(stored, setting, name);
}

STDMETHODIMP vmFrame::get_BackColor(OLE_COLOR* result) { return Give(result, backColor_); }
STDMETHODIMP vmFrame::put_BackColor(OLE_COLOR setting) { return StoreColour(backColor_, setting, L"BackColor"); }

STDMETHODIMP vmFrame::get_Enabled(VARIANT_BOOL* result) { return Give(result, Bool(enabled_)); }
STDMETHODIMP vmFrame::put_Enabled(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    // Order: store, apply to the window, notify, hand the state to the controls inside the frame
    // when AutoChiderEnabled is set, then repaint so the disabled colours show.
    enabled_ = setting != VARIANT_FALSE;
    ApplyEnabled();
    PropertyChanged(L"Enabled");
    if (autoChildEnabled_) {
      ComRef<IOleClientSite> site;
      GetClientSite(site.put());
      // The client site and this window are what PassEnabledToContainedControls gets to reach the
      // controls inside the frame.
      PassEnabledToContainedControls(site.get(), Window(), enabled_);
    }
    UserControl::Refresh();
    return S_OK;
  });
}

void vmFrame::ApplyEnabled() {
  // In design mode the window stays enabled; WM_CREATE calls this again so a value set before the
  // window exists still applies.
  if (Window() && UserMode()) EnableWindow(Window(), enabled_);
}

STDMETHODIMP vmFrame::Refresh() {
  if (Window()) {
    // Invalidates and paints at once; without a window the base class's Refresh is used instead.
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return S_OK;
  }
  UserControl::Refresh();
  return S_OK;
}

STDMETHODIMP vmFrame::get_OLEDropMode(long* result) { return Give(result, oleDropMode_); }
STDMETHODIMP vmFrame::put_OLEDropMode(long setting) {
  return Guarded([&]() -> HRESULT {
    // Stored even while there is no window; WM_CREATE applies it to a window created later.
    oleDropMode_ = setting;
    dragDrop_.SetDropMode(Window(), setting);
    PropertyChanged(L"OLEDropMode");
    return S_OK;
  });
}

STDMETHODIMP vmFrame::OLEDrag() {
  return Guarded([&]() -> HRESULT { return dragDrop_.Drag(Window()); });
}

STDMETHODIMP vmFrame::get_Caption(BSTR* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    *result = SysAllocStringLen(caption_.data(), UINT(caption_.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
  });
}
STDMETHODIMP vmFrame::put_Caption(BSTR setting) {
  return Guarded([&]() -> HRESULT { return Store(caption_, ToText(setting), L"Caption"); });
}

STDMETHODIMP vmFrame::get_TextColor(OLE_COLOR* result) { return Give(result, textColor_); }
STDMETHODIMP vmFrame::put_TextColor(OLE_COLOR setting) { return StoreColour(textColor_, setting, L"TextColor"); }
STDMETHODIMP vmFrame::get_DisabledTextColor(OLE_COLOR* result) { return Give(result, disabledTextColor_); }
STDMETHODIMP vmFrame::put_DisabledTextColor(OLE_COLOR setting) {
  return StoreColour(disabledTextColor_, setting, L"DisabledTextColor");
}
STDMETHODIMP vmFrame::get_BorderColor(OLE_COLOR* result) { return Give(result, borderColor_); }
STDMETHODIMP vmFrame::put_BorderColor(OLE_COLOR setting) { return StoreColour(borderColor_, setting, L"BorderColor"); }
STDMETHODIMP vmFrame::get_DisabledBorderColor(OLE_COLOR* result) { return Give(result, disabledBorderColor_); }
STDMETHODIMP vmFrame::put_DisabledBorderColor(OLE_COLOR setting) {
  return StoreColour(disabledBorderColor_, setting, L"DisabledBorderColor");
}
STDMETHODIMP vmFrame::get_BorderShadowColor(OLE_COLOR* result) { return Give(result, borderShadowColor_); }
STDMETHODIMP vmFrame::put_BorderShadowColor(OLE_COLOR setting) {
  return StoreColour(borderShadowColor_, setting, L"BorderShadowColor");
}

STDMETHODIMP vmFrame::get_MousePointer(MousePointerConstants* result) {
  return Give(result, MousePointerConstants(pointer_.Kind()));
}
// A kind without a cursor leaves the pointer as it was: the frame raises no errors.
STDMETHODIMP vmFrame::put_MousePointer(MousePointerConstants setting) {
  // PropertyChanged is raised only when SetKind accepts the kind.
  if (pointer_.SetKind(setting)) PropertyChanged(L"MousePointer");
  return S_OK;
}
STDMETHODIMP vmFrame::get_MouseIcon(IPictureDisp** result) { return pointer_.GiveIcon(result); }
STDMETHODIMP vmFrame::putref_MouseIcon(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT {
    pointer_.SetIcon(setting);
    PropertyChanged(L"MouseIcon");
    return S_OK;
  });
}

STDMETHODIMP vmFrame::get_AutoChiderEnabled(VARIANT_BOOL* result) { return Give(result, Bool(autoChildEnabled_)); }
STDMETHODIMP vmFrame::put_AutoChiderEnabled(VARIANT_BOOL setting) {
  // Affects only later put_Enabled calls; controls already inside the frame keep their state.
  autoChildEnabled_ = setting != VARIANT_FALSE;
  PropertyChanged(L"AutoChiderEnabled");
  return S_OK;
}

STDMETHODIMP vmFrame::get_BorderStyle(vmFRABorderStyle* result) { return Give(result, vmFRABorderStyle(borderStyle_)); }
STDMETHODIMP vmFrame::put_BorderStyle(vmFRABorderStyle setting) {
  // Any value is stored, including 2 and others outside vmFRABorderStyle; how they draw is up to
  // PaintFrame.
  return Store(borderStyle_, short(setting), L"BorderStyle");
}

STDMETHODIMP vmFrame::get_Picture(IPictureDisp** result) { return GivePicture(picture_.get(), result); }
STDMETHODIMP vmFrame::putref_Picture(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT { return Store(picture_, PictureOf(setting), L"Picture"); });
}

STDMETHODIMP vmFrame::get_CaptionAlignment(vmFRAAlignmentConst* result) {
  return Give(result, vmFRAAlignmentConst(captionAlignment_));
}
STDMETHODIMP vmFrame::put_CaptionAlignment(vmFRAAlignmentConst setting) {
  return Store(captionAlignment_, long(setting), L"CaptionAlignment");
}

STDMETHODIMP vmFrame::get_BevelAngle(long* result) { return Give(result, bevelAngle_); }
STDMETHODIMP vmFrame::put_BevelAngle(long setting) { return Store(bevelAngle_, setting, L"BevelAngle"); }

STDMETHODIMP vmFrame::get_Theme(VARIANT_BOOL* result) { return Give(result, Bool(theme_)); }
STDMETHODIMP vmFrame::put_Theme(VARIANT_BOOL setting) { return Store(theme_, setting != VARIANT_FALSE, L"Theme"); }

// ---- the font: the held object, and the surface's copy the sub-properties change

STDMETHODIMP vmFrame::get_Font(IFontDisp** result) { return font_.Give(result); }
STDMETHODIMP vmFrame::putref_Font(IFontDisp* setting) {
  return Guarded([&]() -> HRESULT {
    // A failure from Put changes nothing else; on success the surface copy is rebuilt from the new
    // font, dropping earlier sub-property changes, and the control repaints.
    HRESULT hr = font_.Put(setting);
    if (FAILED(hr)) return hr;
    SurfaceFontFromHeld();
    PropertyChanged(L"Font");
    UserControl::Refresh();
    return S_OK;
  });
}

// Reads one BOOL attribute of the surface copy through a pointer to an IFont getter; with no
// surface font it reports VARIANT_FALSE and still succeeds.
HRESULT vmFrame::GetFontFlag(HRESULT (STDMETHODCALLTYPE IFont::*get)(BOOL*), VARIANT_BOOL* result) const {
  if (!result) return E_POINTER;
  BOOL value = FALSE;
  if (surfaceFont_) (surfaceFont_.get()->*get)(&value);
  *result = Bool(value != FALSE);
  return S_OK;
}

// Sets one BOOL attribute of the surface copy only; nothing is invalidated here, so the change
// shows at the next paint, and PropertyChanged is raised even with no surface font.
HRESULT vmFrame::SetFontFlag(HRESULT (STDMETHODCALLTYPE IFont::*put)(BOOL), VARIANT_BOOL setting, const wchar_t* name) {
  if (surfaceFont_) (surfaceFont_.get()->*put)(setting != VARIANT_FALSE);
  PropertyChanged(name);
  return S_OK;
}

STDMETHODIMP vmFrame::get_FontUnderline(VARIANT_BOOL* result) { return GetFontFlag(&IFont::get_Underline, result); }
STDMETHODIMP vmFrame::put_FontUnderline(VARIANT_BOOL setting) {
  return SetFontFlag(&IFont::put_Underline, setting, L"FontUnderline");
}
STDMETHODIMP vmFrame::get_FontStrikethru(VARIANT_BOOL* result) { return GetFontFlag(&IFont::get_Strikethrough, result); }
STDMETHODIMP vmFrame::put_FontStrikethru(VARIANT_BOOL setting) {
  return SetFontFlag(&IFont::put_Strikethrough, setting, L"FontStrikethru");
}
STDMETHODIMP vmFrame::get_FontItalic(VARIANT_BOOL* result) { return GetFontFlag(&IFont::get_Italic, result); }
STDMETHODIMP vmFrame::put_FontItalic(VARIANT_BOOL setting) {
  return SetFontFlag(&IFont::put_Italic, setting, L"FontItalic");
}
STDMETHODIMP vmFrame::get_FontBold(VARIANT_BOOL* result) { return GetFontFlag(&IFont::get_Bold, result); }
STDMETHODIMP vmFrame::put_FontBold(VARIANT_BOOL setting) { return SetFontFlag(&IFont::put_Bold, setting, L"FontBold"); }

STDMETHODIMP vmFrame::get_FontSize(float* result) {
  if (!result) return E_POINTER;
  CY size{};
  if (surfaceFont_) surfaceFont_->get_Size(&size);
  *result = float(double(size.int64) / 10000.0);
  return S_OK;
}
// No frame property raises an error: a size that is no number leaves the font as it was,
// any other is held between none and the largest the platform draws.
STDMETHODIMP vmFrame::put_FontSize(float setting) {
  if (surfaceFont_ && !std::isnan(setting)) {
    CY size{};
    // Clamps to 0 .. kLargestFontSize, then scales: 20 becomes 200000, infinity and 1e30 become
    // 163840000, a negative size 0.
    size.int64 = LONGLONG(std::clamp(double(setting), 0.0, kLargestFontSize) * 10000.0);
    surfaceFont_->put_Size(size);
  }
  PropertyChanged(L"FontSize");
  return S_OK;
}

STDMETHODIMP vmFrame::get_FontName(BSTR* result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // With no surface font an empty string is returned rather than null.
  if (surfaceFont_) return surfaceFont_->get_Name(result);
  *result = SysAllocString(L"");
  return *result ? S_OK : E_OUTOFMEMORY;
}
STDMETHODIMP vmFrame::put_FontName(BSTR setting) {
  return Guarded([&]() -> HRESULT {
    // The name goes to the surface copy only; the held font keeps its own.
    if (surfaceFont_) surfaceFont_->put_Name(setting);
    PropertyChanged(L"FontName");
    return S_OK;
  });
}

STDMETHODIMP vmFrame::ShowAboutBox() { return frmAbout::ShowForControl(Window()); }

// ---- window and input

LRESULT vmFrame::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_CREATE:
      // Applies the drop mode and enabled state stored before the window existed; WM_CREATE and
      // WM_DESTROY return 0 without reaching the base procedure.
      dragDrop_.SetDropMode(window, oleDropMode_);
      ApplyEnabled();
      return 0;
    case WM_DESTROY:
      dragDrop_.Revoke();
      return 0;
    case WM_SETCURSOR:
      // lp carries the hit-test code; when the pointer sets a cursor, TRUE ends cursor handling,
      // otherwise the base chooses one.
      if (pointer_.SetCursorFor(lp)) return TRUE;
      return UserControl::WindowProc(window, message, wp, lp);
    default:
      // Every other message is first offered to input_ and then still handled by the base
      // procedure.
      input_.Relay(window, message, wp, lp);
      return UserControl::WindowProc(window, message, wp, lp);
  }
}

void vmFrame::SurfaceMouseDown(short& button, short& shift, float& x, float& y) {
  // Arguments go by reference, matching the by-reference arguments the type library declares for
  // these events.
  RaiseEvent(kMouseDown, button, shift, x, y);
}
void vmFrame::SurfaceMouseMove(short& button, short& shift, float& x, float& y) {
  RaiseEvent(kMouseMove, button, shift, x, y);
}
void vmFrame::SurfaceMouseUp(short& button, short& shift, float& x, float& y) {
  RaiseEvent(kMouseUp, button, shift, x, y);
}

void vmFrame::OleDragOver(IDispatch*& data, long& effect, short& button, short& shift, float& x, float& y,
                          short& state) {
  RaiseEvent(kOLEDragOver, data, effect, button, shift, x, y, state);
}
void vmFrame::OleDragDrop(IDispatch*& data, long& effect, short& button, short& shift, float& x, float& y) {
  RaiseEvent(kOLEDragDrop, data, effect, button, shift, x, y);
}
void vmFrame::OleStartDrag(IDispatch*& data, long& allowedEffects) { RaiseEvent(kOLEStartDrag, data, allowedEffects); }
void vmFrame::OleSetData(IDispatch*& data, short& dataFormat) { RaiseEvent(kOLESetData, data, dataFormat); }
void vmFrame::OleGiveFeedback(long& effect, EventBool& defaultCursors) {
  RaiseEvent(kOLEGiveFeedback, effect, defaultCursors);
}
void vmFrame::OleCompleteDrag(long& effect) { RaiseEvent(kOLECompleteDrag, effect); }

// ---- drawing

void vmFrame::Paint(HDC dc, const RECT& bounds) {
  // PaintFrame draws from this snapshot, with the colours already translated from OLE_COLOR to
  // COLORREF.
  FrameLook look;
  look.caption = caption_;
  look.enabled = enabled_;
  look.theme = theme_;
  look.borderStyle = borderStyle_;
  look.alignment = captionAlignment_;
  look.bevelAngle = bevelAngle_;
  look.textColor = TranslateColor(textColor_);
  look.disabledTextColor = TranslateColor(disabledTextColor_);
  look.borderColor = TranslateColor(borderColor_);
  look.disabledBorderColor = TranslateColor(disabledBorderColor_);
  look.borderShadowColor = TranslateColor(borderShadowColor_);
  look.backColor = TranslateColor(backColor_);
  look.picture = picture_.get();
  // The parent window is passed as the host, or null when there is no window.
  look.host = Window() ? GetParent(Window()) : nullptr;
  HFONT font = nullptr;
  // Falls back to the stock GUI font when there is no surface copy or it gives no handle.
  if (!surfaceFont_ || FAILED(surfaceFont_->get_hFont(&font))) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  Selection useFont(dc, font);
  // The bounds may sit anywhere on a container's device context: draw at the origin.
  const int saved = SaveDC(dc);
  // For bounds (10, 20, 210, 120) the origin moves to (10, 20) and PaintFrame draws into 0, 0,
  // 200, 100.
  OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
  PaintFrame(dc, RECT{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top}, look);
  // RestoreDC takes back the viewport offset before the container uses the device context again.
  RestoreDC(dc, saved);
}

}  // namespace albrix
