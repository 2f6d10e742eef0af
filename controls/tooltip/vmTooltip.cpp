/*
 * Implements a tooltip control whose properties style a thread's tooltip windows, which it then
 * draws itself as shaped bubbles. Setters run inside Guarded, check ranges or colors and store
 * through Keep; ReadProperties and WriteProperties move the same 25 values through a bag
 * unchecked, and Look clamps them into a BubbleLook for drawing. SetTooltip records this control
 * as its thread's owner and passes the thread id to ArmThread; SubclassHandler then lets PlaceTip
 * size, shape and back each tip as it is placed, PaintTip draw it from the shared texts_ and
 * backdrop_, and ForgetTip clear both on hiding. In design mode it stays a 32-pixel square.
 */
#include "vmTooltip.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "AnsiText.h"
#include "BubbleLayout.h"
#include "BubblePaint.h"
#include "BubbleRegion.h"
#include "BubbleState.h"
#include "ComGuard.h"
#include "DrawTransparent.h"
#include "MemoryDC.h"
#include "OleColor.h"
#include "PublicFunction.h"
#include "SkinPicture.h"

namespace albrix {

namespace {

// Source string of every error raised here; callers and tests compare it exactly.
const wchar_t kSource[] = L"KorrinTooltip";
// Error numbers passed to RaiseError; a caller sees them as the scodes 0x800A0800 and 0x800A0801.
constexpr long kBadPicture = 2048, kOutOfRange = 2049;
constexpr int kDesignSize = 32;  // pixels, both ways
// A move with exactly these flags and no others is taken as the runtime placing a tip;
// SubclassHandler compares for equality, so any extra flag leaves the move untouched.
constexpr UINT kPlacingFlags = SWP_NOZORDER | SWP_NOACTIVATE;  // the runtime placing a tip
// 0x7FFF is 32767, the bound Look applies to sizes read from properties.
constexpr long kLargestSize = 0x7FFF;  // pixels; larger values are taken as this

// Read on every call, so a change of screen resolution is seen the next time.
SIZE ScreenPerInch() {
  HDC screen = GetDC(nullptr);
  SIZE perInch{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
  ReleaseDC(nullptr, screen);
  return perInch;
}

// Null for a missing font or a failed call; the handle stays owned by the font object, so callers
// must not delete it.
HFONT HandleOf(IFont* font) {
  HFONT handle = nullptr;
  if (!font || FAILED(font->get_hFont(&handle))) return nullptr;
  return handle;
}

// The picture's size in pixels, from HiMetric at the screen's resolution.
SIZE PixelSizeOf(IPicture* picture) {
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  if (!picture || FAILED(picture->get_Width(&w)) || FAILED(picture->get_Height(&h))) return {0, 0};
  const SIZE perInch = ScreenPerInch();
  return {static_cast<LONG>(std::nearbyint(w * perInch.cx / 2540.0)),
          static_cast<LONG>(std::nearbyint(h * perInch.cy / 2540.0))};
}

// OLE_HANDLE is a 32-bit value; going through UINT_PTR widens it without sign extension before it
// becomes a pointer-sized handle.
HANDLE HandleOf(IPicture* picture) {
  OLE_HANDLE handle = 0;
  if (!picture || FAILED(picture->get_Handle(&handle))) return nullptr;
  return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle));
}

// Null both for a null setting and for an object that gives no IPicture, so callers check setting
// as well to tell the two apart.
ComRef<IPicture> PictureOf(IPictureDisp* setting) {
  ComRef<IPicture> picture;
  if (setting) setting->QueryInterface(IID_IPicture, picture.put_void());
  return picture;
}

// A null BSTR becomes empty text; the length comes from SysStringLen, so embedded null characters
// are kept.
std::wstring TextOf(BSTR text) { return std::wstring(text ? text : L"", SysStringLen(text)); }

HRESULT GiveText(const std::wstring& text, BSTR* result) {
  if (!result) return E_POINTER;
  *result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // A null result counts as E_OUTOFMEMORY only when the text is not empty.
  return *result || text.empty() ? S_OK : E_OUTOFMEMORY;
}

// The tooltip window's text as the runtime set it, in the system code page.
std::wstring WindowTextOf(HWND window) {
  // The buffer is the reported length plus one for the terminating null; a negative length is
  // treated as zero.
  const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  std::string bytes(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  const LRESULT got = SendMessageA(window, WM_GETTEXT, bytes.size(), reinterpret_cast<LPARAM>(bytes.data()));
  // The returned count is held to 0..length, so the string never takes the terminator or bytes
  // beyond what was measured.
  bytes.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, length)));
  return FromAnsi(bytes);
}

// What the screen shows in the rectangle, as a bitmap compatible with the screen.
GdiObject<HBITMAP> CopyScreen(POINT at, SIZE size) {
  // An empty or negative size gives an empty holder instead of a failing CreateCompatibleBitmap.
  if (size.cx <= 0 || size.cy <= 0) return GdiObject<HBITMAP>();
  HDC screen = GetDC(nullptr);
  GdiObject<HBITMAP> copy(CreateCompatibleBitmap(screen, size.cx, size.cy));
  {
    // The memory DC lives only in this block, so it is gone before the screen DC it was made from
    // is released and before the bitmap is returned.
    MemoryDC dc(screen);
    dc.Select(copy.get());
    BitBlt(dc.get(), 0, 0, size.cx, size.cy, screen, at.x, at.y, SRCCOPY);
  }
  ReleaseDC(nullptr, screen);
  return copy;
}

}  // namespace

// Class data comes from the library's own entry for CLSID_vmTooltip and the design size is 32 by
// 32 pixels; both font holders get a callback that does nothing.
vmTooltip::vmTooltip()
    : DispatchControl(*ThisLibrary().Find(CLSID_vmTooltip), SIZE{kDesignSize, kDesignSize}),
      captionFont_([] {}),
      font_([] {}) {
  // Whole from creation: an object a script creates gets no InitNew or Load.
  InitProperties();
}

// ---- properties

STDMETHODIMP vmTooltip::get_Transparence(long* result) { return Give(result, transparence_); }
// 0 and 100 are both accepted; 101 or -1 raises error 2049 and leaves transparence_ unchanged.
STDMETHODIMP vmTooltip::put_Transparence(long setting) {
  return Guarded([&]() -> HRESULT {
    if (setting < 0 || setting > 100) return RangeError();
    return Keep(transparence_, setting, L"Transparence");
  });
}
STDMETHODIMP vmTooltip::get_Shape(vmTTShapeConst* result) { return Give(result, static_cast<vmTTShapeConst>(shape_)); }
// No range check: any value is stored, and Look hands it to drawing as it is.
STDMETHODIMP vmTooltip::put_Shape(vmTTShapeConst setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return Keep(shape_, static_cast<long>(setting), L"Shape"); });
  });
}
STDMETHODIMP vmTooltip::get_NewLineSymbol(BSTR* result) { return GiveText(newLineSymbol_, result); }
STDMETHODIMP vmTooltip::put_NewLineSymbol(BSTR setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return Keep(newLineSymbol_, TextOf(setting), L"NewLineSymbol"); });
  });
}
STDMETHODIMP vmTooltip::get_CaptionSymbol(BSTR* result) { return GiveText(captionSymbol_, result); }
STDMETHODIMP vmTooltip::put_CaptionSymbol(BSTR setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return Keep(captionSymbol_, TextOf(setting), L"CaptionSymbol"); });
  });
}
STDMETHODIMP vmTooltip::get_Margin(long* result) { return Give(result, margin_); }
// Zero is accepted; any negative value raises 2049 through KeepAtLeastZero.
STDMETHODIMP vmTooltip::put_Margin(long setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepAtLeastZero(margin_, setting, L"Margin"); });
  });
}
STDMETHODIMP vmTooltip::get_CaptionFont(IFontDisp** result) { return captionFont_.Give(result); }
// PropertyChanged is signalled only when the holder took the font; a failing result is returned as
// it came.
STDMETHODIMP vmTooltip::putref_CaptionFont(IFontDisp* setting) {
  return Guarded([&]() -> HRESULT {
    const HRESULT hr = captionFont_.Put(setting);
    if (SUCCEEDED(hr)) PropertyChanged(L"CaptionFont");
    return hr;
  });
}
STDMETHODIMP vmTooltip::get_CaptionColor(OLE_COLOR* result) { return Give(result, captionColor_); }
STDMETHODIMP vmTooltip::put_CaptionColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepColor(captionColor_, setting, L"CaptionColor"); });
  });
}
STDMETHODIMP vmTooltip::get_Indent(long* result) { return Give(result, indent_); }
STDMETHODIMP vmTooltip::put_Indent(long setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return Keep(indent_, setting, L"Indent"); });
  });
}
STDMETHODIMP vmTooltip::get_Font(IFontDisp** result) { return font_.Give(result); }
STDMETHODIMP vmTooltip::putref_Font(IFontDisp* setting) {
  return Guarded([&]() -> HRESULT {
    const HRESULT hr = font_.Put(setting);
    if (SUCCEEDED(hr)) PropertyChanged(L"Font");
    return hr;
  });
}
STDMETHODIMP vmTooltip::get_BorderStyle(vmTTBorderStyleConst* result) {
  return Give(result, static_cast<vmTTBorderStyleConst>(borderStyle_));
}
STDMETHODIMP vmTooltip::put_BorderStyle(vmTTBorderStyleConst setting) {
  return Guarded([&]() -> HRESULT {
    return Keep(borderStyle_, static_cast<long>(setting), L"BorderStyle");
  });
}
STDMETHODIMP vmTooltip::get_BackColor(OLE_COLOR* result) { return Give(result, backColor_); }
STDMETHODIMP vmTooltip::put_BackColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepColor(backColor_, setting, L"BackColor"); });
  });
}
STDMETHODIMP vmTooltip::get_BorderColor(OLE_COLOR* result) { return Give(result, borderColor_); }
STDMETHODIMP vmTooltip::put_BorderColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepColor(borderColor_, setting, L"BorderColor"); });
  });
}
STDMETHODIMP vmTooltip::get_TextColor(OLE_COLOR* result) { return Give(result, textColor_); }
STDMETHODIMP vmTooltip::put_TextColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepColor(textColor_, setting, L"TextColor"); });
  });
}
STDMETHODIMP vmTooltip::get_Icon(IPictureDisp** result) { return GivePicture(icon_.Get(), result); }
STDMETHODIMP vmTooltip::putref_Icon(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT {
    ComRef<IPicture> picture = PictureOf(setting);
    // Nothing is an icon of its own (none); an object that is no picture is refused.
    if (setting && !picture) return RaiseError(kBadPicture, kSource, L"不支持的图片格式!");
    // A null picture is stored as such, so the icon is gone and Look shows none, unlike Skin,
    // where a null setting restores the library's picture.
    icon_.Set(picture);
    PropertyChanged(L"Icon");
    return S_OK;
  });
}
STDMETHODIMP vmTooltip::get_IconPosition(vmTTIconPositionConst* result) {
  return Give(result, static_cast<vmTTIconPositionConst>(iconPosition_));
}
STDMETHODIMP vmTooltip::put_IconPosition(vmTTIconPositionConst setting) {
  return Guarded([&]() -> HRESULT {
    return Keep(iconPosition_, static_cast<long>(setting), L"IconPosition");
  });
}
STDMETHODIMP vmTooltip::get_ToolBoxX(long* result) { return Give(result, toolBoxX_); }
STDMETHODIMP vmTooltip::put_ToolBoxX(long setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return Keep(toolBoxX_, setting, L"ToolBoxX"); });
  });
}
STDMETHODIMP vmTooltip::get_ToolBoxY(long* result) { return Give(result, toolBoxY_); }
STDMETHODIMP vmTooltip::put_ToolBoxY(long setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return Keep(toolBoxY_, setting, L"ToolBoxY"); });
  });
}
STDMETHODIMP vmTooltip::get_Skin(IPictureDisp** result) { return GivePicture(skin_.Get(), result); }
STDMETHODIMP vmTooltip::putref_Skin(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT {
    // Nothing is the library's skin.
    ComRef<IPicture> picture = PictureOf(setting);
    // Only bitmaps are taken: an icon, or an object with no IPicture, raises 2048 and the stored
    // skin stays as it was.
    if (setting && PictureType(picture.get()) != PICTYPE_BITMAP)
      return RaiseError(kBadPicture, kSource, L"不支持的图片格式!");
    setting ? skin_.Set(picture) : skin_.SetDefault();
    PropertyChanged(L"Skin");
    return S_OK;
  });
}
STDMETHODIMP vmTooltip::get_SkinPlan(vmTTSkinPlanConst* result) { return Give(result, static_cast<vmTTSkinPlanConst>(skinPlan_)); }
STDMETHODIMP vmTooltip::put_SkinPlan(vmTTSkinPlanConst setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return Keep(skinPlan_, static_cast<long>(setting), L"SkinPlan"); });
  });
}
STDMETHODIMP vmTooltip::get_TextAlignment(vmTTAlignmentConst* result) {
  return Give(result, static_cast<vmTTAlignmentConst>(textAlignment_));
}
STDMETHODIMP vmTooltip::put_TextAlignment(vmTTAlignmentConst setting) {
  return Guarded([&]() -> HRESULT {
    return Keep(textAlignment_, static_cast<long>(setting), L"TextAlignment");
  });
}
STDMETHODIMP vmTooltip::get_ToolBoxHeight(long* result) { return Give(result, toolBoxHeight_); }
STDMETHODIMP vmTooltip::put_ToolBoxHeight(long setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepAtLeastZero(toolBoxHeight_, setting, L"ToolBoxHeight"); });
  });
}
STDMETHODIMP vmTooltip::get_ToolBoxWidth(long* result) { return Give(result, toolBoxWidth_); }
STDMETHODIMP vmTooltip::put_ToolBoxWidth(long setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepAtLeastZero(toolBoxWidth_, setting, L"ToolBoxWidth"); });
  });
}
STDMETHODIMP vmTooltip::get_StrokeColor(OLE_COLOR* result) { return Give(result, strokeColor_); }
STDMETHODIMP vmTooltip::put_StrokeColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepColor(strokeColor_, setting, L"StrokeColor"); });
  });
}
STDMETHODIMP vmTooltip::get_CaptionStroke(VARIANT_BOOL* result) {
  return Give(result, captionStroke_ ? VARIANT_TRUE : VARIANT_FALSE);
}
// Any value other than VARIANT_FALSE counts as true, not only VARIANT_TRUE.
STDMETHODIMP vmTooltip::put_CaptionStroke(VARIANT_BOOL setting) {
  return Guarded([&]() -> HRESULT {
    return Keep(captionStroke_, setting != VARIANT_FALSE, L"CaptionStroke");
  });
}
STDMETHODIMP vmTooltip::get_IconMaskColor(OLE_COLOR* result) { return Give(result, iconMaskColor_); }
STDMETHODIMP vmTooltip::put_IconMaskColor(OLE_COLOR setting) {
  return Guarded([&]() -> HRESULT {
    return Guarded([&]() -> HRESULT { return KeepColor(iconMaskColor_, setting, L"IconMaskColor"); });
  });
}

// Shared check for Margin, ToolBoxHeight and ToolBoxWidth: zero is allowed, and a negative value
// raises 2049 before anything is stored.
HRESULT vmTooltip::KeepAtLeastZero(long& stored, long value, const wchar_t* name) {
  if (value < 0) return RangeError();
  return Keep(stored, value, name);
}

// Colors are checked with ValidOleColor and refused with the generic invalid-value error rather
// than 2049.
HRESULT vmTooltip::KeepColor(OLE_COLOR& stored, OLE_COLOR value, const wchar_t* name) {
  if (!ValidOleColor(value)) return InvalidPropertyValue(kSource);
  return Keep(stored, value, name);
}

HRESULT vmTooltip::RangeError() const { return RaiseError(kOutOfRange, kSource, L"指定的值已超出有效范围!"); }

// ---- arming

STDMETHODIMP vmTooltip::SetTooltip(long* lThreadID, VARIANT_BOOL* answer) {
  return Guarded([&]() -> HRESULT {
    if (!answer) return E_POINTER;
    // The owner is recorded for the calling thread before arming and stays recorded even when
    // arming fails; lThreadID arrives by reference, and a null pointer answers false without
    // calling ArmThread.
    BubbleState::ForThread().Owner = this;
    *answer = lThreadID && ArmThread(static_cast<DWORD>(*lThreadID)) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

STDMETHODIMP vmTooltip::UnTooltips() {
  return Guarded([&]() -> HRESULT {
    DisarmThread();
    return S_OK;
  });
}

void vmTooltip::Terminate() {
  // Disarms first and only then clears the thread's owner.
  DisarmThread();
  BubbleState::ForThread().Owner = nullptr;
}

// ---- persistence

void vmTooltip::InitProperties() {
  // Runs from the constructor, so the fonts copy whatever ambient font AmbientFont gives at
  // creation.
  ComRef<IFont> ambient = AmbientFont();
  font_.SetCopyOf(ambient.get());
  // Font and CaptionFont are two separate copies, so making the caption copy bold leaves Font
  // plain.
  captionFont_.SetCopyOf(ambient.get());
  if (captionFont_.Font()) captionFont_.Font()->put_Bold(TRUE);
  // SetDefault makes no bitmap; the library picture is made on the first Get, as the picture test
  // checks by counting GDI objects.
  icon_.SetDefault();
  skin_.SetDefault();
}

void vmTooltip::ReadProperties(IPropertyBag* bag) {
  // No range or color checks here: values are taken as stored, so a bag may give Transparence 150
  // or Margin -3, which only Look clamps; each missing key gives the default written beside it.
  ComRef<IFont> ambient = AmbientFont();
  ComRef<IFont> font = FontHolder::Read(bag, L"Font");
  // A missing Font key gives a copy of the ambient font.
  font ? font_.Set(font.get()) : font_.SetCopyOf(ambient.get());
  borderStyle_ = ReadLong(bag, L"BorderStyle", 1);
  backColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"BackColor", 0xFFFFFF));
  borderColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"BorderColor", 0xEA9445));
  textColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"TextColor", 0));
  // A bag without the key gives the library's icon; one that saved no icon gives none.
  const std::optional<ComRef<IPicture>> icon = ReadSavedPicture(bag, L"Icon");
  icon ? icon_.Set(*icon) : icon_.SetDefault();
  iconPosition_ = ReadLong(bag, L"IconPosition", kIconCaption);
  toolBoxX_ = ReadLong(bag, L"ToolBoxX", -1);
  toolBoxY_ = ReadLong(bag, L"ToolBoxY", -1);
  ComRef<IPicture> skin = ReadPicture(bag, L"Skin");
  // A missing or empty Skin key gives the library's skin, so a skin is never loaded as none.
  skin ? skin_.Set(skin) : skin_.SetDefault();
  skinPlan_ = ReadLong(bag, L"SkinPlan", kSkinTopStretch);
  textAlignment_ = ReadLong(bag, L"TextAlignment", 0);
  toolBoxHeight_ = ReadLong(bag, L"ToolBoxHeight", 0);
  toolBoxWidth_ = ReadLong(bag, L"ToolBoxWidth", 200);
  shape_ = ReadLong(bag, L"Shape", kRoundrectTail);
  newLineSymbol_ = ReadString(bag, L"NewLineSymbol", L"|");
  captionSymbol_ = ReadString(bag, L"CaptionSymbol", L"$");
  margin_ = ReadLong(bag, L"Margin", 8);
  ComRef<IFont> captionFont = FontHolder::Read(bag, L"CaptionFont");
  captionFont ? captionFont_.Set(captionFont.get()) : captionFont_.SetCopyOf(ambient.get());
  captionColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"CaptionColor", 0xFFFFFF));
  indent_ = ReadLong(bag, L"Indent", 0);
  transparence_ = ReadLong(bag, L"Transparence", 25);
  strokeColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"StrokeColor", 0xEA9445));
  captionStroke_ = ReadBool(bag, L"CaptionStroke", true);
  iconMaskColor_ = static_cast<OLE_COLOR>(ReadLong(bag, L"IconMaskColor", 0xFFFFFF));
}

void vmTooltip::WriteProperties(IPropertyBag* bag) {
  // Writes the 25 keys in the order ReadProperties reads them; the two methods have no keys.
  FontHolder::Write(bag, L"Font", font_.Font());
  WriteLong(bag, L"BorderStyle", borderStyle_);
  WriteLong(bag, L"BackColor", static_cast<long>(backColor_));
  WriteLong(bag, L"BorderColor", static_cast<long>(borderColor_));
  WriteLong(bag, L"TextColor", static_cast<long>(textColor_));
  WritePicture(bag, L"Icon", icon_.Get());
  WriteLong(bag, L"IconPosition", iconPosition_);
  WriteLong(bag, L"ToolBoxX", toolBoxX_);
  WriteLong(bag, L"ToolBoxY", toolBoxY_);
  WritePicture(bag, L"Skin", skin_.Get());
  WriteLong(bag, L"SkinPlan", skinPlan_);
  WriteLong(bag, L"TextAlignment", textAlignment_);
  WriteLong(bag, L"ToolBoxHeight", toolBoxHeight_);
  WriteLong(bag, L"ToolBoxWidth", toolBoxWidth_);
  WriteLong(bag, L"Shape", shape_);
  WriteString(bag, L"NewLineSymbol", newLineSymbol_);
  WriteString(bag, L"CaptionSymbol", captionSymbol_);
  WriteLong(bag, L"Margin", margin_);
  FontHolder::Write(bag, L"CaptionFont", captionFont_.Font());
  WriteLong(bag, L"CaptionColor", static_cast<long>(captionColor_));
  WriteLong(bag, L"Indent", indent_);
  WriteLong(bag, L"Transparence", transparence_);
  WriteLong(bag, L"StrokeColor", static_cast<long>(strokeColor_));
  WriteBool(bag, L"CaptionStroke", captionStroke_);
  WriteLong(bag, L"IconMaskColor", static_cast<long>(iconMaskColor_));
}

// ---- design surface

STDMETHODIMP vmTooltip::SetExtent(DWORD aspect, SIZEL* size) {
  return Guarded([&]() -> HRESULT {
    if (!size) return E_POINTER;
    const SIZE perInch = ScreenPerInch();
    // The requested size is ignored: the extent is always 32 pixels in HiMetric, e.g. MulDiv(32,
    // 2540, 96) = 847 at 96 pixels per inch, and only that reaches the base class.
    SIZEL fixed{MulDiv(kDesignSize, 2540, perInch.cx), MulDiv(kDesignSize, 2540, perInch.cy)};
    return DispatchControl::SetExtent(aspect, &fixed);
  });
}

void vmTooltip::Resize() {
  RECT r;
  // Only a window whose size differs is moved, so one already at 32 by 32 gets no further
  // SetWindowPos and no further size change.
  if (Window() && GetWindowRect(Window(), &r) &&
      (r.right - r.left != kDesignSize || r.bottom - r.top != kDesignSize))
    SetWindowPos(Window(), nullptr, 0, 0, kDesignSize, kDesignSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void vmTooltip::Paint(HDC dc, const RECT& bounds) {
  // Design-time drawing: the back color, a frame in the border color and, when one is shown, the
  // icon centred.
  FillSolid(dc, bounds, backColor_);
  GdiObject<HBRUSH> frame(CreateSolidBrush(TranslateColor(borderColor_)));
  FrameRect(dc, &bounds, frame.get());
  const BubbleLook look = Look();
  if (!look.iconHandle || !look.ShowsIcon()) return;
  BubbleTexts none;
  BubbleLook centred = look;
  // DrawBubbleIcon gets a copy set to top-left so it draws at the origin, which the viewport
  // origin below moves to the centring offset.
  centred.iconPosition = kIconTopLeft;
  // Example: 32-pixel bounds and a 20-pixel icon give an offset of (32 - 20) / 2 = 6.
  const int x = bounds.left + (bounds.right - bounds.left - look.icon.cx) / 2;
  const int y = bounds.top + (bounds.bottom - bounds.top - look.icon.cy) / 2;
  // SaveDC and RestoreDC give the caller its viewport origin back.
  const int saved = SaveDC(dc);
  SetViewportOrgEx(dc, x, y, nullptr);
  DrawBubbleIcon(dc, look.icon, centred, none);
  RestoreDC(dc, saved);
}

// ---- the taken-over tooltip window

BubbleLook vmTooltip::Look() const {
  BubbleLook look;
  // A bag may hold anything: sizes are taken within what a window can have.
  look.margin = std::clamp(margin_, 0L, kLargestSize / 4);
  look.indent = std::clamp(indent_, -kLargestSize, kLargestSize);
  // With no icon set, the position becomes kIconNoShow whatever IconPosition holds.
  look.iconPosition = icon_.Get() ? iconPosition_ : kIconNoShow;
  look.skinPlan = skinPlan_;
  look.alignment = static_cast<UINT>(textAlignment_);
  look.toolBoxWidth = std::clamp(toolBoxWidth_, 0L, kLargestSize);
  look.toolBoxHeight = std::clamp(toolBoxHeight_, 0L, kLargestSize);
  look.shape = shape_;
  look.borderStyle = borderStyle_;
  // Transparence 150 from a bag draws as 100.
  look.transparence = std::clamp(transparence_, 0L, 100L);
  // Icon size and handle are looked up only when the icon is shown; otherwise they stay at
  // BubbleLook's defaults.
  if (look.ShowsIcon()) {
    look.icon = PixelSizeOf(icon_.Get());
    look.iconHandle = HandleOf(icon_.Get());
  }
  // With any skin plan but kSkinNoShow the skin size is read from its bitmap; it stays unset when
  // BitmapOf gives nothing or GetObjectA fails.
  if (skinPlan_ != kSkinNoShow) {
    BITMAP bitmap{};
    look.skinBitmap = BitmapOf(skin_.Get());
    if (look.skinBitmap && GetObjectA(look.skinBitmap, sizeof bitmap, &bitmap)) look.skin = {bitmap.bmWidth, bitmap.bmHeight};
  }
  look.font = HandleOf(font_.Font());
  look.captionFont = HandleOf(captionFont_.Font());
  look.backColor = TranslateColor(backColor_);
  look.borderColor = TranslateColor(borderColor_);
  look.textColor = TranslateColor(textColor_);
  look.captionColor = TranslateColor(captionColor_);
  look.strokeColor = TranslateColor(strokeColor_);
  look.iconMaskColor = TranslateColor(iconMaskColor_);
  look.captionStroke = captionStroke_;
  return look;
}

LRESULT vmTooltip::SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_PAINT:
      // Painting is done here in full and DefSubclassProc is not called, so the window's own
      // painting never runs.
      PaintTip(window);
      return 0;
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased, so the system never clears what PaintTip
      // draws.
      return 1;
    case WM_SHOWWINDOW:
      // A window being hidden drops its texts, backdrop and region; default handling still
      // follows.
      if (!wp) ForgetTip(window);
      break;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      // PlaceTip rewrites position and size inside the WINDOWPOS, so the move itself takes the
      // bubble's place and size.
      if (pos && pos->flags == kPlacingFlags) PlaceTip(window, *pos);
      break;
    }
    default:
      break;
  }
  return DefSubclassProc(window, message, wp, lp);
}

void vmTooltip::PlaceTip(HWND window, WINDOWPOS& pos) {
  // The text is split first because measuring and the region both use texts_, and PaintTip later
  // draws from the same texts_.
  SplitTipText(WindowTextOf(window), newLineSymbol_, captionSymbol_, texts_);
  const BubbleLook look = Look();
  BubblePlace place;
  {
    HDC dc = GetDC(window);
    place.size = MeasureBubble(dc, look, texts_);
    ReleaseDC(window, dc);
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // The region comes from the measured place, the cursor, the screen width and the proposed y.
  GdiObject<HRGN> region =
      CreateBubbleRegion(shape_, cursor, GetSystemMetrics(SM_CXSCREEN), pos.y, place, texts_);
  // Both ToolBoxX and ToolBoxY must be at least 0 to fix the tip's place; the default -1 in either
  // leaves the computed position.
  if (toolBoxX_ >= 0 && toolBoxY_ >= 0) place.position = {toolBoxX_, toolBoxY_};
  pos.x = place.position.x;
  pos.y = place.position.y;
  pos.cx = place.size.cx;
  pos.cy = place.size.cy;
  // Nothing guarantees a newly shown window holds what was beneath it: keep it for the blend.
  backdrop_ = CopyScreen(place.position, place.size);
  SetWindowRgn(window, region.release(), TRUE);  // the window owns the region now
}

void vmTooltip::PaintTip(HWND window) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint validate the update region; drawing itself goes through the window DC,
  // so it covers the whole window rectangle.
  BeginPaint(window, &ps);
  RECT r{};
  GetWindowRect(window, &r);
  GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  // GetWindowRgn gives ERROR when the window has no region, and the empty region is then dropped
  // so PaintBubble gets null.
  if (GetWindowRgn(window, region.get()) == ERROR) region.reset();
  HDC dc = GetWindowDC(window);
  PaintBubble(dc, SIZE{r.right - r.left, r.bottom - r.top}, Look(), texts_, backdrop_.get(), region.get());
  ReleaseDC(window, dc);
  EndPaint(window, &ps);
}

void vmTooltip::ForgetTip(HWND window) {
  // Clears everything PlaceTip set for this showing; removing the region lets the next placement
  // start from an unshaped window.
  texts_.Clear();
  backdrop_.reset();
  SetWindowRgn(window, nullptr, TRUE);
}

}  // namespace albrix
