/*
 * Draws and runs a hyperlink label: a picture, a caption and one underlined part of the caption,
 * the link. It stores properties with a property bag and reports each change to the host. Painting
 * puts the positions of the text and the link into layout_. Mouse handling later tests the pointer
 * against layout_ and repaints only the link in the hot or link colour. A click on a hot link
 * opens url_ with the shell, and mouse entry, leaving, clicks and hot-state changes are raised as
 * events.
 */
#include "vmHyperlink.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>

#include "AnsiText.h"
#include "ComGuard.h"
#include "GdiObject.h"
#include "HyperlinkSupport.h"
#include "Module.h"
#include "PublicFunction.h"
#include "SkinPicture.h"
#include "frmAbout.h"

namespace albrix {

namespace {

constexpr OLE_COLOR kBackColor = 0x8000000F;
constexpr OLE_COLOR kLinkColor = 0x80000012;
constexpr OLE_COLOR kHotColor = 0xFF0000;
constexpr int kTextLeft = 3;     // without a picture
constexpr int kPictureGap = 10;  // from the picture's left edge past its width

VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
// A null BSTR gives an empty string, since its length counts as 0.
std::wstring ToText(BSTR value) { return std::wstring(value ? value : L"", SysStringLen(value)); }
// Returns E_POINTER for a null out-pointer and E_OUTOFMEMORY if allocation fails. An empty text
// still gets a valid empty BSTR.
HRESULT GiveText(const std::wstring& text, BSTR* result) {
  if (!result) return E_POINTER;
  *result = SysAllocStringLen(text.data(), UINT(text.size()));
  return *result ? S_OK : E_OUTOFMEMORY;
}
ComRef<IPicture> PictureOf(IPictureDisp* picture) { return ComRef<IPictureDisp>(picture).As<IPicture>(IID_IPicture); }

// Measures the ANSI form of the text, the same bytes Print draws, so widths match what appears on
// screen.
int TextWidth(HDC dc, const std::wstring& text) {
  const std::string ansi = ToAnsi(text);
  SIZE size{};
  GetTextExtentPoint32A(dc, ansi.c_str(), int(ansi.size()), &size);
  return size.cx;
}

void Print(HDC dc, int x, int y, const std::wstring& text, COLORREF colour) {
  const std::string ansi = ToAnsi(text);
  SetTextColor(dc, colour);
  TextOutA(dc, x, y, ansi.c_str(), int(ansi.size()));
}

// pen is declared before usePen, so the selection is undone before the pen is destroyed. The DC
// never holds a deleted pen.
void Underline(HDC dc, int left, int right, int y, COLORREF colour) {
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
  Selection usePen(dc, pen.get());
  MoveToEx(dc, left, y, nullptr);
  LineTo(dc, right, y);
}

// The folder that holds this library, without a trailing separator.
std::string LibraryFolder() {
  char path[MAX_PATH] = {};
  // If the call fails, length is 0 and the result is empty. With no separator the result is also
  // empty.
  const DWORD length = GetModuleFileNameA(Module::Instance(), path, MAX_PATH);
  std::string folder(path, length);
  const std::size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

}  // namespace

vmHyperlink::vmHyperlink() : SubclassedControl(ThisLibrary().classes[0], SIZE{180, 20}) { InitProperties(); }

void vmHyperlink::InitProperties() {
  backColor_ = kBackColor;
  // The font starts as a copy of the ambient font, so later changes to the ambient font don't
  // reach it.
  font_.SetCopyOf(AmbientFont().get());
  enabled_ = true;
  pointer_.Reset();
  linkColor_ = kLinkColor;
  caption_ = frmAbout::kMakerAddress;
  url_ = frmAbout::kMakerAddress;
  textColor_ = 0;
  icon_.reset();
  // A start of 1 with length 0 makes the whole caption the link (see LinkPart).
  linkTextStart_ = 1;
  linkTextLength_ = 0;
  showFocusRect_ = true;
  maskColor_ = 0;
  hotColor_ = kHotColor;
  autoMouseIcon_ = true;
}

void vmHyperlink::ReadProperties(IPropertyBag* bag) {
  backColor_ = OLE_COLOR(ReadLong(bag, L"BackColor", long(kBackColor)));
  // With no saved font, the label falls back to a copy of the ambient font, which matches
  // WriteProperties leaving out a font that looks like the ambient one.
  if (ComRef<IFont> saved = FontHolder::Read(bag, L"Font"))
    font_.Set(saved.get());
  else
    font_.SetCopyOf(AmbientFont().get());
  enabled_ = ReadBool(bag, L"Enabled", true);
  pointer_.ReadIcon(bag);
  pointer_.ReadKind(bag);
  linkColor_ = OLE_COLOR(ReadLong(bag, L"LinkColor", long(kLinkColor)));
  caption_ = ReadString(bag, L"Caption", frmAbout::kMakerAddress);
  url_ = ReadString(bag, L"URL", frmAbout::kMakerAddress);
  textColor_ = OLE_COLOR(ReadLong(bag, L"TextColor", 0));
  icon_ = ReadPicture(bag, L"Icon");
  linkTextStart_ = ReadLong(bag, L"LinkTextStart", 1);
  linkTextLength_ = ReadLong(bag, L"LinkTextLength", 0);
  showFocusRect_ = ReadBool(bag, L"ShowFocusRect", true);
  maskColor_ = ReadLong(bag, L"MaskColor", 0);
  hotColor_ = OLE_COLOR(ReadLong(bag, L"HotColor", long(kHotColor)));
  autoMouseIcon_ = ReadBool(bag, L"AutoMouseIcon", true);
  // If the window doesn't exist yet, WindowProc applies enabled_ on WM_CREATE instead.
  if (Window() && UserMode()) EnableWindow(Window(), enabled_);
}

// A value equal to its default is left out: reading gives the default back.
void vmHyperlink::WriteProperties(IPropertyBag* bag) {
  WriteIf(bag, L"BackColor", long(backColor_), long(kBackColor));
  // The font is saved only when it looks different from the ambient font; otherwise reading gives
  // back the ambient copy.
  if (!FontHolder::SameLook(font_.Font(), AmbientFont().get())) FontHolder::Write(bag, L"Font", font_.Font());
  WriteIf(bag, L"Enabled", enabled_, true);
  pointer_.WriteIcon(bag);
  pointer_.WriteKind(bag);
  WriteIf(bag, L"LinkColor", long(linkColor_), long(kLinkColor));
  WriteIf(bag, L"Caption", caption_, frmAbout::kMakerAddress);
  WriteIf(bag, L"URL", url_, frmAbout::kMakerAddress);
  WriteIf(bag, L"TextColor", long(textColor_), 0L);
  // The icon is written only when one is set, so reading an empty bag gives no icon.
  if (icon_) WritePicture(bag, L"Icon", icon_.get());
  WriteIf(bag, L"LinkTextStart", linkTextStart_, 1L);
  WriteIf(bag, L"LinkTextLength", linkTextLength_, 0L);
  WriteIf(bag, L"ShowFocusRect", showFocusRect_, true);
  WriteIf(bag, L"MaskColor", maskColor_, 0L);
  WriteIf(bag, L"HotColor", long(hotColor_), long(kHotColor));
  WriteIf(bag, L"AutoMouseIcon", autoMouseIcon_, true);
}

// ---- properties: every put stores and tells the host; none repaints

STDMETHODIMP vmHyperlink::get_BackColor(OLE_COLOR* result) { return Give(result, backColor_); }
STDMETHODIMP vmHyperlink::put_BackColor(OLE_COLOR setting) { return Keep(backColor_, setting, L"BackColor"); }
STDMETHODIMP vmHyperlink::get_Font(IFontDisp** result) { return font_.Give(result); }
STDMETHODIMP vmHyperlink::putref_Font(IFontDisp* setting) {
  return Guarded([&]() -> HRESULT {
    HRESULT hr = font_.Put(setting);
    if (SUCCEEDED(hr)) PropertyChanged(L"Font");
    return hr;
  });
}
// With a window, the label is invalidated and painted at once; without one, the base class handles
// the refresh.
STDMETHODIMP vmHyperlink::Refresh() {
  if (Window())
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  else
    UserControl::Refresh();
  return S_OK;
}
STDMETHODIMP vmHyperlink::get_Enabled(VARIANT_BOOL* result) { return Give(result, Bool(enabled_)); }
// The window itself is enabled or disabled only at run time; at design time only the stored value
// changes.
STDMETHODIMP vmHyperlink::put_Enabled(VARIANT_BOOL setting) {
  if (Window() && UserMode()) EnableWindow(Window(), setting != VARIANT_FALSE);
  return Keep(enabled_, setting != VARIANT_FALSE, L"Enabled");
}
STDMETHODIMP vmHyperlink::get_MouseIcon(IPictureDisp** result) { return pointer_.GiveIcon(result); }
STDMETHODIMP vmHyperlink::putref_MouseIcon(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT {
    pointer_.SetIcon(setting);
    PropertyChanged(L"MouseIcon");
    return S_OK;
  });
}
STDMETHODIMP vmHyperlink::get_MousePointer(MousePointerConstants* result) {
  return Give(result, MousePointerConstants(pointer_.Kind()));
}
// A kind without a cursor leaves the pointer as it was: the label raises no errors.
STDMETHODIMP vmHyperlink::put_MousePointer(MousePointerConstants setting) {
  if (pointer_.SetKind(setting)) PropertyChanged(L"MousePointer");
  return S_OK;
}
STDMETHODIMP vmHyperlink::get_LinkColor(OLE_COLOR* result) { return Give(result, linkColor_); }
STDMETHODIMP vmHyperlink::put_LinkColor(OLE_COLOR setting) { return Keep(linkColor_, setting, L"LinkColor"); }
STDMETHODIMP vmHyperlink::get_Caption(BSTR* result) {
  return Guarded([&]() -> HRESULT { return GiveText(caption_, result); });
}
STDMETHODIMP vmHyperlink::put_Caption(BSTR setting) {
  return Guarded([&]() -> HRESULT { return Keep(caption_, ToText(setting), L"Caption"); });
}
STDMETHODIMP vmHyperlink::get_URL(BSTR* result) {
  return Guarded([&]() -> HRESULT { return GiveText(url_, result); });
}
STDMETHODIMP vmHyperlink::put_URL(BSTR setting) {
  return Guarded([&]() -> HRESULT { return Keep(url_, ToText(setting), L"URL"); });
}
STDMETHODIMP vmHyperlink::get_TextColor(OLE_COLOR* result) { return Give(result, textColor_); }
STDMETHODIMP vmHyperlink::put_TextColor(OLE_COLOR setting) { return Keep(textColor_, setting, L"TextColor"); }
STDMETHODIMP vmHyperlink::get_Icon(IPictureDisp** result) { return GivePicture(icon_.get(), result); }
STDMETHODIMP vmHyperlink::putref_Icon(IPictureDisp* setting) {
  return Guarded([&]() -> HRESULT { return Keep(icon_, PictureOf(setting), L"Icon"); });
}
STDMETHODIMP vmHyperlink::get_LinkTextStart(long* result) { return Give(result, linkTextStart_); }
STDMETHODIMP vmHyperlink::put_LinkTextStart(long setting) { return Keep(linkTextStart_, setting, L"LinkTextStart"); }
STDMETHODIMP vmHyperlink::get_LinkTextLength(long* result) { return Give(result, linkTextLength_); }
STDMETHODIMP vmHyperlink::put_LinkTextLength(long setting) { return Keep(linkTextLength_, setting, L"LinkTextLength"); }
STDMETHODIMP vmHyperlink::get_ShowFocusRect(VARIANT_BOOL* result) { return Give(result, Bool(showFocusRect_)); }
STDMETHODIMP vmHyperlink::put_ShowFocusRect(VARIANT_BOOL setting) {
  return Keep(showFocusRect_, setting != VARIANT_FALSE, L"ShowFocusRect");
}
STDMETHODIMP vmHyperlink::get_MaskColor(long* result) { return Give(result, maskColor_); }
STDMETHODIMP vmHyperlink::put_MaskColor(long setting) { return Keep(maskColor_, setting, L"MaskColor"); }
// Returns the effective link, with the clamping LinkPart applies, not the stored start and length.
STDMETHODIMP vmHyperlink::get_LinkText(BSTR* result) {
  return Guarded([&]() -> HRESULT { return GiveText(LinkPart(), result); });
}
STDMETHODIMP vmHyperlink::get_HotColor(OLE_COLOR* result) { return Give(result, hotColor_); }
STDMETHODIMP vmHyperlink::put_HotColor(OLE_COLOR setting) { return Keep(hotColor_, setting, L"HotColor"); }
STDMETHODIMP vmHyperlink::get_AutoMouseIcon(VARIANT_BOOL* result) { return Give(result, Bool(autoMouseIcon_)); }
STDMETHODIMP vmHyperlink::put_AutoMouseIcon(VARIANT_BOOL setting) {
  return Keep(autoMouseIcon_, setting != VARIANT_FALSE, L"AutoMouseIcon");
}

STDMETHODIMP vmHyperlink::ShowAboutBox() { return frmAbout::ShowForControl(Window()); }

// ---- the link part

// A start below 1 counts as 1 and a negative length as 0 (the whole caption): the stored
// values stay as the host put them.
std::wstring vmHyperlink::LinkPart() const {
  // Example: caption "Go to site", start 7, length 4 gives from 6 and "site". A start of 20 gives
  // an empty link. A length past the end is cut short by substr.
  const long length = std::max(0L, linkTextLength_);
  if (length == 0) return caption_;
  const std::size_t from = std::size_t(std::max(1L, linkTextStart_) - 1);
  return from < caption_.size() ? caption_.substr(from, std::size_t(length)) : std::wstring();
}

// ---- drawing

void vmHyperlink::Paint(HDC dc, const RECT& bounds) {
  // The viewport offset lets DrawLink work in coordinates starting at 0. RestoreDC undoes the
  // offset and any objects selected on the way.
  const int saved = SaveDC(dc);
  OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
  DrawLink(dc, RECT{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top});
  RestoreDC(dc, saved);
}

void vmHyperlink::DrawLink(HDC dc, const RECT& client) {
  FillSolid(dc, client, backColor_);
  HFONT font = nullptr;
  // If there is no font or it has no handle, the stock GUI font is used.
  if (!font_.Font() || FAILED(font_.Font()->get_hFont(&font))) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  Selection useFont(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SIZE space{};
  // The height of a single space is taken as the line height h for all vertical layout below.
  GetTextExtentPoint32A(dc, " ", 1, &space);
  const int h = space.cy;

  Layout layout;
  // Without a picture, the text sits 3 pixels down and the underline is drawn just below the text
  // line.
  layout.textTop = 3;
  layout.underlineY = h + 3;
  int pictureWidth = 0;
  if (icon_) {
    const SIZE picture = PicturePixels(icon_.get());
    pictureWidth = picture.cx;
    int pictureTop = 0;
    // The shorter of the picture and the text is centred on the taller. Example: a 32-pixel
    // picture with h 16 gives textTop 8 and underline 24. A 10-pixel picture with h 16 gives
    // pictureTop 3 and textTop 0.
    if (picture.cy >= h) {
      layout.textTop = (picture.cy - h) / 2;
      layout.underlineY = layout.textTop + h;
    } else {
      pictureTop = (h - picture.cy) / 2;
      layout.textTop = 0;
      layout.underlineY = h;
    }
    OLE_HANDLE handle = 0;
    icon_->get_Handle(&handle);
    // The 32-bit OLE handle is widened through UINT_PTR before it is used as a Windows handle.
    const HANDLE picture_handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle));
    // Icons are drawn at their own size. Bitmaps are passed the translated mask colour to draw
    // with.
    if (IsIconHandle(picture_handle))
      DrawIconEx(dc, 0, pictureTop, static_cast<HICON>(picture_handle), 0, 0, 0, nullptr, DI_NORMAL);
    else
      DrawTransparentBitmap(dc, 0, pictureTop, picture.cx, picture.cy, static_cast<HBITMAP>(picture_handle),
                            TranslateColor(OLE_COLOR(maskColor_)));
  }
  // Example: a 16-pixel-wide picture puts the text at 26; with no picture the text starts at 3.
  layout.textX = pictureWidth > 0 ? pictureWidth + kPictureGap : kTextLeft;
  layout.linkLeft = layout.textX;
  // This uses the same clamp as LinkPart. Only a positive length prints the whole caption in the
  // text colour. The link is then drawn over its own part, starting after the width of the
  // characters before it.
  if (std::max(0L, linkTextLength_) != 0) {
    Print(dc, layout.textX, layout.textTop, caption_, TranslateColor(textColor_));
    // Clamped to the caption's size so substr can't throw. A start of 0 or 1 gives 0 characters
    // before the link.
    const std::size_t before = std::min<std::size_t>(std::size_t(std::max(1L, linkTextStart_) - 1), caption_.size());
    layout.linkLeft = layout.textX + TextWidth(dc, caption_.substr(0, before));
  }
  layout.linkRight = layout.linkLeft + TextWidth(dc, LinkPart());
  // Stored so that PrintLink and HotTrack can use this paint's positions between paints.
  layout_ = layout;
  PrintLink(dc);
  if (Window() && GetFocus() == Window() && showFocusRect_) {
    // The focus rectangle surrounds the whole caption with a 2-pixel margin and reaches 3 pixels
    // below the underline.
    RECT focus{layout.textX - 2, layout.textTop - 2, layout.textX + TextWidth(dc, caption_) + 2, layout.underlineY + 3};
    DrawFocusRect(dc, &focus);
  }
}

// The link part and its underline in the colour of the hot state, where the last paint put them.
void vmHyperlink::PrintLink(HDC dc) {
  const COLORREF colour = TranslateColor(hot_.value != VARIANT_FALSE ? hotColor_ : linkColor_);
  Print(dc, layout_.linkLeft, layout_.textTop, LinkPart(), colour);
  Underline(dc, layout_.linkLeft, layout_.linkRight, layout_.underlineY, colour);
}

// Repaints only the link on a window DC, without refilling the background, then reports the new
// hot state through StatusTextChange. It is called only when the hot state flips.
void vmHyperlink::DrawLinkText() {
  if (HWND window = Window()) {
    HDC dc = GetDC(window);
    HFONT font = nullptr;
    if (!font_.Font() || FAILED(font_.Font()->get_hFont(&font))) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    {
      Selection useFont(dc, font);
      SetBkMode(dc, TRANSPARENT);
      PrintLink(dc);
    }
    ReleaseDC(window, dc);
  }
  // The event is raised even without a window, since it sits outside the if.
  RaiseEvent(kStatusTextChange, hot_);
}

// ---- the mouse

void vmHyperlink::HotTrack(int x, int y) {
  // The hit box runs from the link's left edge up to, but not including, its right edge, and from
  // the text top down to the underline.
  const bool over = x >= layout_.linkLeft && x < layout_.linkRight && y >= layout_.textTop && y < layout_.underlineY;
  const bool hot = hot_.value != VARIANT_FALSE;
  // The link is redrawn only on a change of state, so moves within the same state cost nothing.
  if (over && !hot) {
    hot_.value = VARIANT_TRUE;
    DrawLinkText();
    if (autoMouseIcon_) pointer_.SetKind(kCustomPointer);
  } else if (!over && hot) {
    hot_.value = VARIANT_FALSE;
    DrawLinkText();
    // Leaving resets the pointer kind to 0 whether or not autoMouseIcon_ is set.
    pointer_.SetKind(0);
  }
}

void vmHyperlink::SurfaceMouseMove(short&, short&, float& x, float& y) {
  // Coordinates are rounded to the nearest integer, so 10.6 becomes 11.
  HotTrack(int(std::nearbyint(x)), int(std::nearbyint(y)));
}

void vmHyperlink::SurfaceClick() {
  const bool hot = hot_.value != VARIANT_FALSE;
  // A hot click opens url_ with the library's folder as the working directory. A hot click with an
  // empty URL still raises ClickURL.
  if (hot && !url_.empty())
    ShellExecuteA(Window(), "open", ToAnsi(url_).c_str(), nullptr, LibraryFolder().c_str(), SW_SHOWNORMAL);
  RaiseEvent(hot ? kClickURL : kClick);
}

// ---- the window

LRESULT vmHyperlink::SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_MOUSEMOVE:
      // TrackMouseEvent reports a leave only once per request. inside_ makes sure the request is
      // made again only after a WM_MOUSELEAVE has cleared it.
      if (!inside_) {
        inside_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        RaiseEvent(kMouseInto);
      }
      break;
    case WM_MOUSELEAVE:
      inside_ = false;
      // The point (-1, -1) lies left of every link, since linkLeft is at least textX and textX is
      // at least 3. This always cools a hot link.
      HotTrack(-1, -1);
      RaiseEvent(kMouseLeave);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      // DrawLink fills the whole client area itself, which is why WM_ERASEBKGND below skips
      // erasing.
      DrawLink(dc, client);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    default:
      break;
  }
  return CallPrevious(window, message, wp, lp);
}

LRESULT vmHyperlink::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_CREATE:
      // The properties were read before the window existed.
      if (UserMode()) EnableWindow(window, enabled_);
      break;
    case WM_SETCURSOR:
      // Returning TRUE stops default processing once the pointer object has set a cursor;
      // otherwise the default cursor applies.
      if (pointer_.SetCursorFor(lp)) return TRUE;
      break;
    default:
      // Other messages go to the input relay only at run time, and then continue to the base
      // window procedure.
      if (UserMode()) input_.Relay(window, message, wp, lp);
      break;
  }
  return UserControl::WindowProc(window, message, wp, lp);
}

}  // namespace albrix
