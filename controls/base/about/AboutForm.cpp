/*
 * Runs the About box on its own message loop: Show registers the form and part window classes,
 * builds an AboutForm whose Create makes the form, the two caption buttons, the text area and the
 * tooltips, then RunModal pumps messages until the form is destroyed. Route finds the AboutForm
 * through each window's user data and hands messages to OnFormMessage or OnPartMessage. The form's
 * timer drives the scrolling: the first tick loads the lines and builds the gradient and text
 * pictures, and every tick moves the text up one pixel and composes the result into image_, which
 * the text area's paint copies to the screen.
 */
#include "AboutForm.h"

#include <commctrl.h>

#include "AboutText.h"
#include "AnsiText.h"
#include "ComGuard.h"
#include "PublicFunction.h"

namespace albrix {
namespace {

constexpr wchar_t kPartClass[] = L"Velmo.frmAbout.Part";
constexpr int kFormWidth = 380;
constexpr int kFormHeight = 250;
constexpr int kCaptionHeight = 26;
constexpr int kMargin = 10;
constexpr int kButtonSize = 18;
constexpr OLE_COLOR kButtonColour = 0xC4E6DE;
constexpr OLE_COLOR kButtonPressed = 0xFFFFFF;
constexpr OLE_COLOR kGradientEdge = 0x80C0FF;
constexpr OLE_COLOR kGradientMiddle = 0x2B9175;
constexpr COLORREF kFormColour = RGB(0x2E, 0x3B, 0x33);
constexpr COLORREF kDocBackColour = RGB(0x14, 0x1C, 0x18);
constexpr int kGradientBand = 20;
const char* const kGlyphs[2] = {"x", "r"};           // in the symbol font: report, close
const char* const kFallbackGlyphs[2] = {"?", "X"};  // where the symbol font is missing

// Being called at all means the face exists; returning 0 stops the enumeration at the first match.
int CALLBACK FontFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontInstalled(const char* face) {
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExA(screen, &wanted, FontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// A negative height asks GDI to match character height rather than cell height, so 12 gives glyphs
// 12 logical units tall.
HFONT MakeFont(const char* face, int height, BYTE charset, int weight) {
  return CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// GradientFill takes 16-bit channels, so each 8-bit channel is shifted up by 8: 0x80 becomes
// 0x8000 and 0xFF becomes 0xFF00.
TRIVERTEX Vertex(int x, int y, OLE_COLOR colour) {
  const COLORREF rgb = TranslateColor(colour);
  return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(rgb) << 8), static_cast<COLOR16>(GetGValue(rgb) << 8),
                   static_cast<COLOR16>(GetBValue(rgb) << 8), 0};
}

}  // namespace

AboutForm::AboutForm(HINSTANCE library)
    : library_(library), buttonColour_{TranslateColor(kButtonColour), TranslateColor(kButtonColour)} {}

AboutForm::~AboutForm() {
  // Form_Unload: the text picture gets its font back; the pictures go with their owners.
  if (text_.dc && previousFont_) SelectObject(text_.dc->get(), previousFont_);
  // Only when the box is torn down while its form still exists; otherwise WM_NCDESTROY has already
  // set form_ to nullptr.
  if (form_) DestroyWindow(form_);
}

void AboutForm::Show(HINSTANCE library, HWND owner) {
  if (!RegisterClasses(library)) return;
  {
    // The inner scope destroys the box, and with it its windows, before the classes are
    // unregistered, since a class that still has windows cannot be removed.
    AboutForm box(library);
    if (box.Create(owner)) box.RunModal();
  }
  // Classes of a library outlive it unless removed; a later load would find stale ones.
  UnregisterClasses(library);
}

bool AboutForm::RegisterClasses(HINSTANCE library) {
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.style = CS_DBLCLKS;
  // Both classes share style, cursor and instance and differ only in procedure and name.
  form.lpfnWndProc = Route<&AboutForm::OnFormMessage>;
  form.hInstance = library;
  form.hCursor = LoadCursor(nullptr, IDC_ARROW);
  form.lpszClassName = frmAbout::kFormClass;
  WNDCLASSEXW part = form;
  part.lpfnWndProc = Route<&AboutForm::OnPartMessage>;
  part.lpszClassName = kPartClass;
  // A box already open on this thread keeps its classes.
  const bool formOk = RegisterClassExW(&form) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  const bool partOk = RegisterClassExW(&part) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  return formOk && partOk;
}

void AboutForm::UnregisterClasses(HINSTANCE library) {
  // Fails while another box still has windows of these classes; the last one removes them.
  UnregisterClassW(kPartClass, library);
  UnregisterClassW(frmAbout::kFormClass, library);
}

bool AboutForm::Create(HWND owner) {
  // The box is owned by the owner's top-level window, so it stays above that window and RunModal
  // can disable it.
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Centred in the work area: a work area of 1920 by 1040 at the origin gives x = (1920 - 380) / 2
  // = 770 and y = (1040 - 250) / 2 = 395.
  const int x = work.left + (work.right - work.left - kFormWidth) / 2;
  const int y = work.top + (work.bottom - work.top - kFormHeight) / 2;
  // The this pointer passed as creation data is what Route stores at WM_NCCREATE to bind the
  // window to the box.
  form_ = CreateWindowExW(WS_EX_TOOLWINDOW, frmAbout::kFormClass, L"", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, x, y, kFormWidth,
                          kFormHeight, top, nullptr, library_, this);
  if (!form_) return false;
  CreateParts();
  // Form_Load sizes its picture from pbxDoc, so the parts must exist first.
  Form_Load();
  ShowWindow(form_, SW_SHOW);
  return true;
}

void AboutForm::CreateParts() {
  RECT client;
  GetClientRect(form_, &client);
  for (int i = 0; i < 2; ++i) {
    // Buttons are laid out right to left from the caption's right end, 20 pixels apart: with a
    // client width of 378, button 0 starts at 378 - 5 - 40 = 333 and button 1 at 353, and y = (26
    // - 18) / 2 = 4 centres both in the caption band.
    const int x = client.right - kMargin / 2 - (2 - i) * (kButtonSize + 2);
    lblCaptionButton[i] =
        CreateWindowExW(0, kPartClass, L"", WS_CHILD | WS_VISIBLE, x, (kCaptionHeight - kButtonSize) / 2, kButtonSize,
                        kButtonSize, form_, reinterpret_cast<HMENU>(INT_PTR(frmAbout::kCaptionButtonId + i)), library_, this);
  }
  // The text area fills the client area below the caption band, leaving the margin on the left,
  // right and bottom.
  pbxDoc = CreateWindowExW(WS_EX_CLIENTEDGE, kPartClass, L"", WS_CHILD | WS_VISIBLE, kMargin, kCaptionHeight,
                           client.right - 2 * kMargin, client.bottom - kCaptionHeight - kMargin, form_,
                           reinterpret_cast<HMENU>(INT_PTR(frmAbout::kDocId)), library_, this);
  // Without the symbol font symbolFont_ stays empty, and the buttons draw with captionFont_ and
  // the fallback glyphs.
  if (FontInstalled("Marlett")) symbolFont_.reset(MakeFont("Marlett", kButtonSize - 4, SYMBOL_CHARSET, FW_NORMAL));
  captionFont_.reset(MakeFont("宋体", 12, GB2312_CHARSET, FW_BOLD));
  docFont_.reset(MakeFont("宋体", 12, GB2312_CHARSET, FW_NORMAL));
  SendMessageW(pbxDoc, WM_SETFONT, reinterpret_cast<WPARAM>(docFont_.get()), FALSE);

  // InitCommonControlsEx registers the tooltip class; if creating the tooltip window still fails,
  // tips_ stays null and AddTip does nothing.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  tips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_, nullptr, library_, nullptr);
  AddTip(pbxDoc, L"点击鼠标“滚动/暂停”切换");
  AddTip(lblCaptionButton[0], L"报告BUG");
  AddTip(lblCaptionButton[1], L"关闭");
}

void AboutForm::AddTip(HWND part, const wchar_t* text) {
  if (!tips_) return;
  std::string ansi = ToAnsi(text);
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  // TTF_IDISHWND makes uId the part's window handle, and TTF_SUBCLASS lets the tooltip watch that
  // window's mouse messages itself, so no relaying is needed.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = form_;
  tool.uId = reinterpret_cast<UINT_PTR>(part);
  tool.lpszText = ansi.data();
  SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void AboutForm::RunModal() {
  HWND owner = GetWindow(form_, GW_OWNER);
  // Only an owner that was enabled is disabled and later re-enabled, so a box shown over an
  // already disabled window leaves it disabled.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  MSG message;
  // form_ becomes nullptr in the form's WM_NCDESTROY, which ends the loop whatever destroyed the
  // window.
  while (form_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT and -1 on error, and either one ends the box.
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
      break;
    }
    // The form sees every key of its parts first.
    if (message.message == WM_KEYDOWN && message.hwnd != form_ && IsChild(form_, message.hwnd))
      message.hwnd = form_;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner takes input again once the box has gone.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  // Reached only when the loop ended on WM_QUIT or an error while the form was still up.
  if (form_) DestroyWindow(form_);
}

// Returns the caption button's index, or -1 for any other part; OnPartMessage treats -1 as the
// text area.
int AboutForm::IndexOf(HWND part) const {
  for (int i = 0; i < 2; ++i)
    if (lblCaptionButton[i] == part) return i;
  return -1;
}

// The box lives in the user data of each of its windows.
template <LRESULT (AboutForm::*Handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK AboutForm::Route(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // Messages that arrive before WM_NCCREATE, or after WM_NCDESTROY clears the slot, find no box
  // and go to DefWindowProcW.
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  auto* box = reinterpret_cast<AboutForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!box) return DefWindowProcW(window, message, wp, lp);
  return GuardedMessage(window, message, wp, lp, [&] { return (box->*Handler)(window, message, wp, lp); });
}

LRESULT AboutForm::OnFormMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_KEYDOWN:
      Form_KeyDown(wp);
      return 0;
    case WM_TIMER:
      if (wp == frmAbout::kScrollTimer) timScroll_Timer();
      return 0;
    case WM_PAINT:
      Form_Paint();
      return 0;
    case WM_NCHITTEST: {
      // The caption band moves the box.
      const LRESULT hit = DefWindowProcW(window, message, wp, lp);
      // lParam holds signed screen coordinates, negative on monitors left of or above the primary
      // one; the casts to short keep the sign.
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ScreenToClient(window, &p);
      // Only client hits within 26 pixels of the top become HTCAPTION, so the system drags the
      // borderless popup; hits over a caption button go to the button window, which still gets its
      // clicks.
      return hit == HTCLIENT && p.y < kCaptionHeight ? HTCAPTION : hit;
    }
    // WM_CLOSE, as from Alt+F4, takes the same path as Esc and the close button.
    case WM_CLOSE:
      CloseBox();
      return 0;
    case WM_NCDESTROY:
      // Clearing the user data keeps later messages away from this box, and the nullptr form_
      // tells RunModal the box is gone.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      form_ = nullptr;
      return DefWindowProcW(window, message, wp, lp);
    default:
      return DefWindowProcW(window, message, wp, lp);
  }
}

LRESULT AboutForm::OnPartMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  const int button = IndexOf(window);
  switch (message) {
    case WM_SETFONT:
      return 0;  // pbxDoc's font is the box's own
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window == pbxDoc ? docFont_.get() : nullptr);
    case WM_SETCURSOR:
      SetCursor(mouseIcon_);
      // Both buttons and pbxDoc show the hand cursor that Form_Load loads.
      return TRUE;
    case WM_ERASEBKGND:
      // Every part paints its whole client area, so skipping the erase avoids flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (button >= 0)
        lblCaptionButton_Paint(window, button);
      else
        pbxDoc_Paint(window, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      // Only pbxDoc draws into a DC it is given; the buttons paint through their own window DC.
      if (window == pbxDoc) pbxDoc_Paint(window, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (button >= 0) lblCaptionButton_MouseDown(window, button);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (button >= 0)
        lblCaptionButton_MouseUp(window, button, lp);
      else
        pbxDoc_MouseUp();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, wp, lp);
    default:
      return DefWindowProcW(window, message, wp, lp);
  }
}

void AboutForm::Form_Load() {
  mouseIcon_ = LoadCursor(nullptr, IDC_HAND);
  RECT inner;
  GetClientRect(pbxDoc, &inner);
  // The pictures take the text area's client size, which excludes the WS_EX_CLIENTEDGE border.
  width_ = inner.right;
  height_ = inner.bottom;
  // The persistent image of the text area, in its background colour until the first tick.
  HDC dc = GetDC(pbxDoc);
  image_ = NewPicture(dc);
  ReleaseDC(pbxDoc, dc);
  if (image_.dc) {
    const GdiObject<HBRUSH> back(CreateSolidBrush(kDocBackColour));
    FillRect(image_.dc->get(), &inner, back.get());
  }
  // scrolling_ reflects whether SetTimer succeeded, so a failed timer leaves the text still and a
  // click on it tries again.
  scrolling_ = SetTimer(form_, frmAbout::kScrollTimer, frmAbout::kScrollInterval, nullptr) != 0;
}

void AboutForm::Form_KeyDown(WPARAM key) {
  if (key == VK_ESCAPE) CloseBox();
}

void AboutForm::CloseBox() {
  // Killing the timer first stops ticks during destruction; DestroyWindow leads to WM_NCDESTROY,
  // which clears form_ and ends RunModal.
  KillTimer(form_, frmAbout::kScrollTimer);
  scrolling_ = false;
  DestroyWindow(form_);
}

void AboutForm::Form_Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(form_, &ps);
  RECT client;
  GetClientRect(form_, &client);
  const GdiObject<HBRUSH> back(CreateSolidBrush(kFormColour));
  FillRect(dc, &client, back.get());
  const HGDIOBJ font = SelectObject(dc, captionFont_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TranslateColor(kButtonColour));
  RECT title{kMargin, 0, client.right, kCaptionHeight};
  const std::string caption = ToAnsi(L"关于 Korrin控件组");
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The caption font is deselected before EndPaint so it is not left in the paint DC.
  SelectObject(dc, font);
  EndPaint(form_, &ps);
}

void AboutForm::lblCaptionButton_Paint(HWND button, int index) {
  HDC dc = GetDC(button);
  RECT client;
  GetClientRect(button, &client);
  const GdiObject<HBRUSH> back(CreateSolidBrush(kFormColour));
  FillRect(dc, &client, back.get());
  const HGDIOBJ font = SelectObject(dc, symbolFont_ ? symbolFont_.get() : captionFont_.get());
  SetBkMode(dc, TRANSPARENT);
  // buttonColour_ holds the normal or pressed colour, set by the mouse handlers before they
  // invalidate the button.
  SetTextColor(dc, buttonColour_[index]);
  const char* glyph = symbolFont_ ? kGlyphs[index] : kFallbackGlyphs[index];
  DrawTextA(dc, glyph, 1, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, font);
  ReleaseDC(button, dc);
}

void AboutForm::lblCaptionButton_MouseDown(HWND button, int index) {
  // Capture makes the release reach this button even when the pointer has left it.
  SetCapture(button);
  buttonColour_[index] = TranslateColor(kButtonPressed);
  InvalidateRect(button, nullptr, FALSE);
}

void AboutForm::lblCaptionButton_MouseUp(HWND button, int index, LPARAM position) {
  // Without capture no press on this button preceded the release, so it cannot count as a click.
  const bool pressed = GetCapture() == button;
  if (pressed) ReleaseCapture();
  buttonColour_[index] = TranslateColor(kButtonColour);
  InvalidateRect(button, nullptr, FALSE);
  RECT client;
  GetClientRect(button, &client);
  // Coordinates are client-relative and signed; a release left of or above the button gives
  // negative values, which PtInRect rejects.
  const POINT p{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  // A click is a press and a release on the button.
  if (pressed && PtInRect(&client, p)) lblCaptionButton_Click(index);
}

void AboutForm::lblCaptionButton_Click(int index) {
  if (index == 0) {
    std::string command = frmAbout::ReportCommand();
    WinExec(command.c_str(), SW_SHOWMINIMIZED);
  } else {
    CloseBox();
  }
}

void AboutForm::pbxDoc_Paint(HWND doc, HDC dc) {
  RECT inner;
  GetClientRect(doc, &inner);
  // Until image_ exists nothing is drawn, and because the erase is skipped the area keeps what was
  // under it.
  if (image_.dc) BitBlt(dc, 0, 0, inner.right, inner.bottom, image_.dc->get(), 0, 0, SRCCOPY);
}

void AboutForm::pbxDoc_MouseUp() {
  if (scrolling_) {
    KillTimer(form_, frmAbout::kScrollTimer);
    scrolling_ = false;
  } else {
    scrolling_ = SetTimer(form_, frmAbout::kScrollTimer, frmAbout::kScrollInterval, nullptr) != 0;
  }
}

AboutForm::Picture AboutForm::NewPicture(HDC like) const {
  Picture picture;
  // A zero or negative size becomes 1 so the bitmap can still be created.
  picture.bitmap.reset(CreateCompatibleBitmap(like, width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1));
  picture.dc = std::make_unique<MemoryDC>(like);
  // On failure the DC is dropped, so callers test dc alone to know the picture is usable; the
  // bitmap goes with the Picture.
  if (!picture.bitmap || !*picture.dc) {
    picture.dc.reset();
    return picture;
  }
  picture.dc->Select(picture.bitmap.get());
  return picture;
}

void AboutForm::FirstTick() {
  lineIndex_ = 0;
  lines_.clear();
  for (const std::wstring& line : SplitLines(AboutText(library_))) lines_.push_back(ToAnsi(line));
  HDC dc = GetDC(pbxDoc);
  {
    const HGDIOBJ font = SelectObject(dc, docFont_.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // lineHeight_ is the height of one docFont_ line and sets how far lineRect_ jumps for each new
    // line.
    lineHeight_ = metrics.tmHeight;
    SelectObject(dc, font);
  }
  // ScrollDC on rows 1 to height_ - 1 moves them up to rows 0 to height_ - 2, clearRect_ is the
  // bottom row left behind, and lineRect_ starts just below the picture so each line rises in from
  // beneath.
  scrollRect_ = RECT{0, 1, width_, height_};
  lineRect_ = RECT{0, height_, width_, height_ + lineHeight_};
  clearRect_ = RECT{0, height_ - 1, width_, height_};

  gradient_ = NewPicture(dc);
  text_ = NewPicture(dc);
  ReleaseDC(pbxDoc, dc);
  if (gradient_.dc) {
    // Three vertical bands: edge colour fading to the middle colour, a solid middle, then back to
    // the edge colour; with height_ 200 the bands are rows 0 to 20, 20 to 180 and 180 to 200.
    TRIVERTEX vertices[] = {Vertex(0, 0, kGradientEdge),
                            Vertex(width_, kGradientBand, kGradientMiddle),
                            Vertex(0, kGradientBand, kGradientMiddle),
                            Vertex(width_, height_ - kGradientBand, kGradientMiddle),
                            Vertex(0, height_ - kGradientBand, kGradientMiddle),
                            Vertex(width_, height_, kGradientEdge)};
    GRADIENT_RECT rects[] = {{0, 1}, {2, 3}, {4, 5}};
    GradientFill(gradient_.dc->get(), vertices, 6, rects, 3, GRADIENT_FILL_RECT_V);
  }
  if (text_.dc) {
    HDC textDc = text_.dc->get();
    RECT all{0, 0, width_, height_};
    // text_ holds white text on black, the mask Compose reads; transparent mode leaves the black
    // around each glyph untouched.
    FillSolid(textDc, all, 0);
    // The font that was selected is kept so the destructor can put it back.
    previousFont_ = SelectObject(textDc, docFont_.get());
    SetTextColor(textDc, RGB(255, 255, 255));
    SetBkMode(textDc, TRANSPARENT);
    SetBkColor(textDc, RGB(0, 0, 0));
  }
}

void AboutForm::timScroll_Timer() {
  // An early return below leaves firstTick_ set, so a later tick runs FirstTick again.
  if (firstTick_) FirstTick();
  if (!text_.dc || !gradient_.dc || !image_.dc || lines_.empty()) return;
  HDC textDc = text_.dc->get();
  // A line moves on once its rect has risen fully above the bottom edge: with height_ 200 and
  // lineHeight_ 12 the rect starts at 200 to 212, after the 13th tick its bottom is 199, so the
  // 14th tick moves it to 199 to 211 and draws the next line.
  if (lineRect_.bottom < height_) {
    OffsetRect(&lineRect_, 0, lineHeight_);
    // After the last line the index wraps to 0, so the text scrolls without end.
    lineIndex_ = lineIndex_ + 1 < lines_.size() ? lineIndex_ + 1 : 0;
  }
  const std::string& line = lines_[lineIndex_];
  // The current line is redrawn each tick one pixel higher, over its scrolled copy, so its glyph
  // rows appear one by one at the bottom edge.
  DrawTextA(textDc, line.c_str(), static_cast<int>(line.size()), &lineRect_, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  OffsetRect(&lineRect_, 0, -1);
  ScrollDC(textDc, 0, -1, &scrollRect_, nullptr, nullptr, nullptr);
  FillSolid(textDc, clearRect_, 0);
  Compose();
  // UpdateWindow paints at once instead of waiting for the queue to be empty.
  InvalidateRect(pbxDoc, nullptr, FALSE);
  UpdateWindow(pbxDoc);
  firstTick_ = false;
}

// Where the text is white, the gradient's colour; elsewhere the text area's background.
void AboutForm::Compose() {
  HDC textDc = text_.dc->get();
  Picture back = NewPicture(textDc);
  Picture black = NewPicture(textDc);
  if (!back.dc || !black.dc) return;
  HDC backDc = back.dc->get();
  HDC blackDc = black.dc->get();
  const RECT all{0, 0, width_, height_};
  {
    const GdiObject<HBRUSH> brush(CreateSolidBrush(kDocBackColour));
    FillRect(backDc, &all, brush.get());
  }
  FillSolid(blackDc, all, 0);
  // black becomes the inverse of the text: glyph pixels black, the rest white; then back = text OR
  // background, so glyphs are white and the rest is the background colour.
  BitBlt(blackDc, 0, 0, width_, height_, textDc, 0, 0, MERGEPAINT);
  BitBlt(backDc, 0, 0, width_, height_, blackDc, 0, 0, MERGEPAINT);
  BitBlt(blackDc, 0, 0, width_, height_, gradient_.dc->get(), 0, 0, SRCCOPY);
  // black becomes gradient OR inverse text: the gradient's colour on glyph pixels, white
  // elsewhere.
  BitBlt(blackDc, 0, 0, width_, height_, textDc, 0, 0, MERGEPAINT);
  // ANDing leaves white AND gradient, the gradient, on glyph pixels and background AND white, the
  // background, elsewhere.
  BitBlt(backDc, 0, 0, width_, height_, blackDc, 0, 0, SRCAND);
  BitBlt(image_.dc->get(), 0, 0, width_, height_, backDc, 0, 0, SRCCOPY);
}

}  // namespace albrix
