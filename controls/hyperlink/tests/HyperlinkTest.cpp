// The hyperlink label through IDispatch and its window's messages: saved properties, the
// link part it draws, hot tracking, clicks and the pictures beside the caption.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlLibraryFile.h"
#include "ControlPicture.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "PropertyBag.h"
#include "Reactivation.h"
#include "RecordingBag.h"
#include "TestContainer.h"
#include "support/SitedControl.h"
#include "TestPictures.h"
#include "TypeLibraryReader.h"
#include "VelmoHyperlink.h"

namespace albrix::test {
namespace {

// The property DISPIDs count down from 0x6803000F in the dual interface's order, as the type
// library test reads them back; Font uses the standard DISPID_FONT.
constexpr DISPID kBackColor = 0x6803000F, kEnabled = 0x6803000E, kMouseIcon = 0x6803000D, kMousePointer = 0x6803000C,
                 kLinkColor = 0x6803000B, kCaption = 0x6803000A, kURL = 0x68030009, kTextColor = 0x68030008,
                 kIcon = 0x68030007, kLinkTextStart = 0x68030006, kLinkTextLength = 0x68030005,
                 kShowFocusRect = 0x68030004, kMaskColor = 0x68030003, kLinkText = 0x68030002, kHotColor = 0x68030001,
                 kAutoMouseIcon = 0x68030000, kFont = DISPID_FONT;
// Event DISPIDs run 1 to 5 in the order the type library test expects.
constexpr DISPID kClick = 1, kClickURL = 2, kMouseInto = 3, kMouseLeave = 4, kStatusTextChange = 5;
// Pure colours, so exact-pixel checks can tell background, plain text, link and hot link apart.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kLink = RGB(0, 0, 255), kHot = RGB(255, 0, 0);
constexpr int kWidth = 200, kHeight = 40;

// Loading reads every one of these 16 keys in this order, even keys left at their defaults.
// LinkText is absent because it has no put.
const std::vector<std::wstring> kSavedKeys = {
    L"BackColor", L"Font",           L"Enabled",        L"MouseIcon",     L"MousePointer", L"LinkColor",
    L"Caption",   L"URL",            L"TextColor",      L"Icon",          L"LinkTextStart", L"LinkTextLength",
    L"ShowFocusRect", L"MaskColor",  L"HotColor",       L"AutoMouseIcon"};

// Pixels of the text colour (black) or near it: the edges of smoothed letters are grey.
int DarkPixels(const ControlPicture& picture, RECT r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = picture.At(x, y);
      // A pixel counts as dark when each channel is below 128, and the bool adds 1. For example,
      // (100,100,100) counts and (200,0,0) does not.
      n += GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
    }
  return n;
}


// SitedControl sites a kWidth x kHeight label before each test.
class HyperlinkTest : public SitedControl {
 protected:
  HyperlinkTest() : SitedControl(L"VelmoHyperlink.ocx", CLSID_vmHyperlink, kWidth, kHeight) {}
  void Distinct() {
    Set(kBackColor, long(kWhite));
    Set(kTextColor, long(kBlack));
    Set(kLinkColor, long(kLink));
    Set(kHotColor, long(kHot));
  }
  // Text measures in the label's font.
  struct Metrics {
    int h;
    std::vector<int> prefix;  // width of the first n characters of the caption
  };
  // Measures with the label's own HFONT, taken from its Font property, so the widths match what
  // the control draws. prefix[n] is the width of the first n characters, and prefix[0] is always
  // 0.
  Metrics Measure(const wchar_t* caption) {
    ComRef<IFont> font = GetPicture(link, kFont).As<IFont>(IID_IFont);
    HFONT handle = nullptr;
    font->get_hFont(&handle);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    Metrics m{};
    SIZE size{};
    // A single space gives the line height m.h. The drawing tests find the underline on row m.h +
    // 3, the text starting 3 pixels down.
    GetTextExtentPoint32A(dc, " ", 1, &size);
    m.h = size.cy;
    const std::wstring text(caption);
    for (std::size_t n = 0; n <= text.size(); ++n) {
      char ansi[64];
      // Converted through the ANSI code page for the A function. ansi holds 64 bytes, so measured
      // captions must stay short; the ones here have at most six characters.
      int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(n), ansi, sizeof ansi, nullptr, nullptr);
      GetTextExtentPoint32A(dc, ansi, bytes, &size);
      m.prefix.push_back(n == 0 ? 0 : size.cx);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return m;
  }
  // The window paints once, so the layout of the link is known, then the mouse moves to (x, y).
  void MoveTo(int x, int y) {
    HWND window = container.ControlWindow();
    // Sent rather than posted, so the label handles the move and raises its events before MoveTo
    // returns.
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  }
  void PaintWindow() {
    HWND window = container.ControlWindow();
    // Invalidating and then calling UpdateWindow forces a WM_PAINT at once, so the label has laid
    // out its link before any mouse test. FALSE leaves the background unerased.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
  }
  // Collects the IDs of every recorded event in the order raised, so a test can compare whole
  // sequences.
  std::vector<DISPID> EventIds() {
    std::vector<DISPID> ids;
    for (const RecordedEvent& e : container.Events().Events()) ids.push_back(e.id);
    return ids;
  }

  // A reference rather than a copy, so it always reads SitedControl's current object.
  IDispatch*& link = object;
};

// ---- identity and persistence

TEST(HyperlinkTypeLibraryTest, MembersAndEventsReadBackAsDeclared) {
  OleApartment ole;
  ComRef<ITypeLib> library;
  // Reads the type information straight from the OCX with REGKIND_NONE, so the test needs no
  // registration.
  ASSERT_EQ(S_OK, LoadTypeLibEx(L"VelmoHyperlink.ocx", REGKIND_NONE, library.put()));
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(S_OK, library->GetLibAttr(&attr));
  EXPECT_TRUE(IsEqualGUID(LIBID_VelmoHyperlink, attr->guid));
  EXPECT_EQ(1, attr->wMajorVerNum);
  EXPECT_EQ(0, attr->wMinorVerNum);
  library->ReleaseTLibAttr(attr);
  // Compared against literal values, so the header's GUID constants cannot change without this
  // test failing.
  const CLSID expectedClass = {0x794FD0F9, 0x1F33, 0x4656, {0xA7, 0x7D, 0x84, 0x5F, 0x25, 0x65, 0xA7, 0x85}};
  const IID expectedDual = {0xAB1F44C8, 0x7B08, 0x4863, {0x9A, 0xE0, 0xD2, 0x4A, 0xE1, 0xD2, 0x59, 0xFB}};
  const IID expectedEvents = {0xF7471D72, 0x4C9D, 0x4B2B, {0x83, 0x9F, 0xEE, 0x32, 0x51, 0x6E, 0x1C, 0x59}};
  EXPECT_TRUE(IsEqualGUID(expectedClass, CLSID_vmHyperlink));
  EXPECT_TRUE(IsEqualGUID(expectedDual, IID__vmHyperlink));
  EXPECT_TRUE(IsEqualGUID(expectedEvents, DIID___vmHyperlink));

  ComRef<ITypeInfo> dual;
  ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(IID__vmHyperlink, dual.put()));
  const std::vector<MemberRead> expected = {
      {L"BackColor", 0x6803000F, L"OLE_COLOR"},       {L"Font", -512, L"IFontDisp*"},
      {L"Refresh", 0x60030019, L"method"},            {L"Enabled", 0x6803000E, L"VARIANT_BOOL"},
      {L"MouseIcon", 0x6803000D, L"IPictureDisp*"},   {L"MousePointer", 0x6803000C, L"MousePointerConstants"},
      {L"LinkColor", 0x6803000B, L"OLE_COLOR"},       {L"Caption", 0x6803000A, L"BSTR"},
      {L"URL", 0x68030009, L"BSTR"},                  {L"TextColor", 0x68030008, L"OLE_COLOR"},
      {L"Icon", 0x68030007, L"IPictureDisp*"},        {L"LinkTextStart", 0x68030006, L"long"},
      {L"LinkTextLength", 0x68030005, L"long"},       {L"ShowFocusRect", 0x68030004, L"VARIANT_BOOL"},
      {L"MaskColor", 0x68030003, L"long"},            {L"LinkText", 0x68030002, L"BSTR"},
      {L"HotColor", 0x68030001, L"OLE_COLOR"},        {L"AutoMouseIcon", 0x68030000, L"VARIANT_BOOL"},
      {L"ShowAboutBox", -552, L"method"}};
  const std::vector<MemberRead> members = ReadMembers(dual.get());
  ASSERT_EQ(expected.size(), members.size());
  // i indexes both lists, so members must read back in exactly this order, not just as the same
  // set.
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(expected[i].name, members[i].name) << i;
    EXPECT_EQ(expected[i].id, members[i].id) << expected[i].name;
    EXPECT_EQ(expected[i].type, members[i].type) << expected[i].name;
  }
  ComRef<ITypeInfo2> dual2 = dual.As<ITypeInfo2>(IID_ITypeInfo2);
  UINT index = 0;
  // LinkText has a getter but no put function, so looking up its put index must fail.
  EXPECT_TRUE(FAILED(dual2->GetFuncIndexOfMemId(kLinkText, INVOKE_PROPERTYPUT, &index)));

  ComRef<ITypeInfo> events;
  ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(DIID___vmHyperlink, events.put()));
  const std::vector<EventRead> read = ReadEvents(events.get());
  const std::vector<std::wstring> names = {L"Click", L"ClickURL", L"MouseInto", L"MouseLeave", L"StatusTextChange"};
  ASSERT_EQ(names.size(), read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(names[i], read[i].name);
    EXPECT_EQ(DISPID(i + 1), read[i].id);
  }
  // Of the five events, only StatusTextChange has its arguments checked: exactly one VARIANT_BOOL.
  EXPECT_EQ(std::vector<std::wstring>{L"VARIANT_BOOL"}, read[4].arguments);
}

// Saving writes only keys that differ from the defaults, in declaration order, while loading reads
// all 16 kSavedKeys whatever was written.
TEST_F(HyperlinkTest, SavesOnlyChangedKeysInOrderAndReadsEveryKeyInTheSameOrder) {
  auto fresh = ComRef<RecordingBag>::Adopt(new RecordingBag);
  ASSERT_EQ(S_OK, control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(fresh.get(), TRUE, TRUE));
  EXPECT_TRUE(fresh->written.empty()) << "a new label is all defaults";
  SetText(kCaption, L"邮票目录");
  SetText(kURL, L"http://www.example.com/");
  Set(kLinkTextStart, 2);
  Set(kLinkTextLength, 3);
  Set(kMaskColor, 0x00FF00);
  SetBool(kAutoMouseIcon, false);
  auto bag = ComRef<RecordingBag>::Adopt(new RecordingBag);
  ComRef<IPersistPropertyBag> persist = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
  EXPECT_EQ(bag->written, (std::vector<std::wstring>{L"Caption", L"URL", L"LinkTextStart", L"LinkTextLength",
                                                     L"MaskColor", L"AutoMouseIcon"}));
  // Siting again with the bag loads the saved values into a fresh control.
  Site(bag.get());
  EXPECT_EQ(kSavedKeys, bag->read);
  EXPECT_EQ(L"邮票目录", GetText(kCaption));
  EXPECT_EQ(L"http://www.example.com/", GetText(kURL));
  EXPECT_EQ(2, GetLong(kLinkTextStart));
  EXPECT_EQ(3, GetLong(kLinkTextLength));
  EXPECT_EQ(0x00FF00, GetLong(kMaskColor));
  EXPECT_EQ(VARIANT_FALSE, GetLong(kAutoMouseIcon));
  // Start 2 and length 3 pick characters 2 to 4, counted from 1, of the four-character caption.
  EXPECT_EQ(L"票目录", GetText(kLinkText));
}

TEST_F(HyperlinkTest, NewLabelHasItsDefaults) {
  EXPECT_EQ(long(0x8000000F), GetLong(kBackColor));
  EXPECT_EQ(long(0x80000012), GetLong(kLinkColor));
  EXPECT_EQ(0xFF0000, GetLong(kHotColor));
  EXPECT_EQ(0, GetLong(kTextColor));
  EXPECT_EQ(0, GetLong(kMaskColor));
  // Start 1 with length 0 is the state in which the whole caption is the link, which
  // WholeCaptionIsTheLinkFromXThree relies on.
  EXPECT_EQ(1, GetLong(kLinkTextStart));
  EXPECT_EQ(0, GetLong(kLinkTextLength));
  EXPECT_EQ(VARIANT_TRUE, GetLong(kShowFocusRect));
  EXPECT_EQ(VARIANT_TRUE, GetLong(kAutoMouseIcon));
  EXPECT_EQ(VARIANT_TRUE, GetLong(kEnabled));
  EXPECT_FALSE(GetText(kCaption).empty());
  EXPECT_EQ(GetText(kCaption), GetText(kURL));
}

TEST_F(HyperlinkTest, APutMarksThePropertyChangedAndDoesNotRepaint) {
  HWND window = container.ControlWindow();
  UpdateWindow(window);
  container.ChangedProperties().clear();
  SetText(kCaption, L"新标题");
  Set(kLinkColor, long(kLink));
  // Puts only notify the container: the window's update region stays empty, so nothing is queued
  // for repaint, and each of the two puts gives one change notice.
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  EXPECT_EQ(2u, container.ChangedProperties().size());
}

// ---- drawing

TEST_F(HyperlinkTest, WholeCaptionIsTheLinkFromXThree) {
  Distinct();
  SetText(kCaption, L"ABCDEF");
  const Metrics m = Measure(L"ABCDEF");
  auto picture = Draw();
  // The link starts at x 3 and its underline is on row m.h + 3. For example, with m.h 16 and
  // ABCDEF 48 wide, row 19 is link-coloured from x 3 to 50.
  EXPECT_EQ(kLink, picture->At(3, m.h + 3));
  EXPECT_EQ(kLink, picture->At(3 + m.prefix[6] - 1, m.h + 3));
  EXPECT_EQ(kWhite, picture->At(2, m.h + 3));
  EXPECT_EQ(kWhite, picture->At(3 + m.prefix[6], m.h + 3));
  // No black pixel at all, because every character is link text and none is plain.
  EXPECT_EQ(0, picture->CountOf(kBlack, RECT{0, 0, kWidth, kHeight}));
}

TEST_F(HyperlinkTest, PartialLinkColoursAndUnderlinesOnlyItsCharacters) {
  Distinct();
  SetText(kCaption, L"ABCDEF");
  Set(kLinkTextStart, 3);
  Set(kLinkTextLength, 2);
  const Metrics m = Measure(L"ABCDEF");
  // Start 3 and length 2 select C and D, so the link spans x 3 + prefix[2] to 3 + prefix[4] - 1.
  // Only that span may hold link colour.
  const int left = 3 + m.prefix[2], right = 3 + m.prefix[4], y = m.h + 3;
  auto picture = Draw();
  EXPECT_EQ(kWhite, picture->At(left - 1, y));
  EXPECT_EQ(kLink, picture->At(left, y));
  EXPECT_EQ(kLink, picture->At(right - 1, y));
  EXPECT_EQ(kWhite, picture->At(right, y));
  EXPECT_EQ(0, picture->CountOf(kLink, RECT{0, 0, left, kHeight}));
  EXPECT_EQ(0, picture->CountOf(kLink, RECT{right, 0, kWidth, kHeight}));
  // Text before and after the link stays in the text colour; it is counted as dark pixels because
  // letter edges are smoothed.
  EXPECT_GT(DarkPixels(*picture, RECT{3, 3, left, y}), 5);
  EXPECT_GT(DarkPixels(*picture, RECT{right, 3, 3 + m.prefix[6], y}), 5);
  EXPECT_EQ(L"CD", GetText(kLinkText));
}

TEST_F(HyperlinkTest, OutOfRangeStartAndLengthDrawWithoutFailing) {
  Distinct();
  SetText(kCaption, L"ABCDEF");
  struct Row {
    long start, length;
    const wchar_t* link;
  } rows[] = {{0, 2, L"AB"}, {-5, 2, L"AB"}, {3, -1, L"ABCDEF"}, {9, 2, L""}};
  for (const Row& row : rows) {
    Set(kLinkTextStart, row.start);
    Set(kLinkTextLength, row.length);
    EXPECT_EQ(row.link, GetText(kLinkText)) << row.start << "," << row.length;
    auto picture = Draw();
    const int linkPixels = picture->CountOf(kLink, RECT{0, 0, kWidth, kHeight});
    EXPECT_EQ(*row.link != 0, linkPixels > 0) << row.start;
    EXPECT_EQ(row.start, GetLong(kLinkTextStart));  // kept as put
  }
}

struct IconCase {
  int height;
  const char* name;
};

class HyperlinkIconTest : public HyperlinkTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(HyperlinkIconTest, PictureAndTextSitAsTheirHeightsSay) {
  Distinct();
  SetText(kCaption, L"AB");
  constexpr COLORREF kGreen = RGB(0, 160, 0);
  ComRef<IPictureDisp> icon = BitmapPicture(12, GetParam().height, kGreen);
  ASSERT_EQ(S_OK, PutRef(link, kIcon, icon.get()).hr);
  const Metrics m = Measure(L"AB");
  const int ih = GetParam().height;
  // A picture at least as tall as the line sits at the top with the text centred against it;
  // otherwise the picture is centred. Height 4 with m.h 16 puts the picture at (16-4)/2 = 6 and
  // the text at 0. Height 36 puts the text at (36-16)/2 = 10.
  const int pictureTop = ih >= m.h ? 0 : (m.h - ih) / 2;
  const int textTop = ih >= m.h ? (ih - m.h) / 2 : 0;
  const int underline = textTop + m.h;
  auto picture = Draw();
  EXPECT_EQ(kGreen, picture->At(0, pictureTop));
  EXPECT_EQ(kGreen, picture->At(11, pictureTop + ih - 1));
  if (pictureTop > 0) {
    EXPECT_EQ(kWhite, picture->At(0, pictureTop - 1));
  }
  // The 12-pixel-wide picture pushes the caption right. Link colour starts at x 22 and x 21 is
  // still background, a 10-pixel gap after the picture.
  EXPECT_EQ(kLink, picture->At(12 + 10, underline));
  EXPECT_EQ(kWhite, picture->At(12 + 9, underline));
  EXPECT_EQ(0, picture->CountOf(kLink, RECT{0, 0, kWidth, textTop}));
}

INSTANTIATE_TEST_SUITE_P(Heights, HyperlinkIconTest,
                         ::testing::Values(IconCase{4, "Short"}, IconCase{36, "Tall"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bitmap filled entirely with the mask colour must leave none of that colour in its 12-pixel
// column.
TEST_F(HyperlinkTest, MaskColourOfABitmapIconIsLeftOut) {
  Distinct();
  Set(kMaskColor, long(RGB(0, 160, 0)));
  ComRef<IPictureDisp> icon = BitmapPicture(12, 12, RGB(0, 160, 0));
  ASSERT_EQ(S_OK, PutRef(link, kIcon, icon.get()).hr);
  auto picture = Draw();
  EXPECT_EQ(0, picture->CountOf(RGB(0, 160, 0), RECT{0, 0, 12, kHeight}));
}

TEST_F(HyperlinkTest, AnIconIsDrawnAtItsOwnSize) {
  Distinct();
  ComRef<IPictureDisp> icon = IconPicture();
  ASSERT_EQ(S_OK, PutRef(link, kIcon, icon.get()).hr);
  auto picture = Draw();
  const int iconWidth = GetSystemMetrics(SM_CXICON);
  // The icon is drawn at the system size SM_CXICON. The first check needs some non-white pixel
  // anywhere, and the second needs some inside the icon's square.
  EXPECT_GT(kWidth * kHeight - picture->CountOf(kWhite, RECT{0, 0, iconWidth, kHeight}) -
                picture->CountOf(kWhite, RECT{iconWidth, 0, kWidth, kHeight}),
            0);
  EXPECT_LT(picture->CountOf(kWhite, RECT{0, 0, iconWidth, iconWidth}), iconWidth * iconWidth);
}

// ---- the mouse

TEST_F(HyperlinkTest, LinkTurnsHotUnderTheMouseAndColdWhenItLeavesTheWindow) {
  Distinct();
  SetText(kCaption, L"ABCDEF");
  Set(kLinkTextStart, 3);
  Set(kLinkTextLength, 2);
  ComRef<IPictureDisp> icon = IconPicture();
  ASSERT_EQ(S_OK, PutRef(link, kMouseIcon, icon.get()).hr);
  PaintWindow();
  const Metrics m = Measure(L"ABCDEF");
  // The moves follow the middle of the text line, 3 + m.h / 2.
  const int y = 3 + m.h / 2;
  MoveTo(3 + m.prefix[1], y);  // over the second character: not the link
  // Entering the window raises MouseInto alone. Over plain text, MousePointer stays at 0.
  EXPECT_EQ((std::vector<DISPID>{kMouseInto}), EventIds());
  EXPECT_EQ(0, GetLong(kMousePointer));
  // One pixel into C, the first link character, turns the link hot: StatusTextChange is raised
  // with TRUE, and MousePointer becomes 99 because AutoMouseIcon is on by default and a MouseIcon
  // is set.
  MoveTo(3 + m.prefix[2] + 1, y);
  ASSERT_EQ((std::vector<DISPID>{kMouseInto, kStatusTextChange}), EventIds());
  EXPECT_EQ(VARIANT_TRUE, V_BOOL(&container.Events().Events()[1].args[0]));
  EXPECT_EQ(99, GetLong(kMousePointer));
  HWND window = container.ControlWindow();
  // WM_SETCURSOR with HTCLIENT makes the label set its cursor, which must be the MouseIcon's own
  // handle.
  SendMessageW(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(PictureHandle(icon.get()), GetCursor());
  // Leaving the window turns the link cold first, with StatusTextChange FALSE, and only then
  // raises MouseLeave; MousePointer returns to 0.
  SendMessageW(window, WM_MOUSELEAVE, 0, 0);
  ASSERT_EQ((std::vector<DISPID>{kMouseInto, kStatusTextChange, kStatusTextChange, kMouseLeave}), EventIds());
  EXPECT_EQ(VARIANT_FALSE, V_BOOL(&container.Events().Events()[2].args[0]));
  EXPECT_EQ(0, GetLong(kMousePointer));
}

TEST_F(HyperlinkTest, HotLinkIsDrawnInTheHotColour) {
  Distinct();
  SetText(kCaption, L"ABCDEF");
  PaintWindow();
  const Metrics m = Measure(L"ABCDEF");
  // x 5 lies in the first character, which is link text by default, so the whole link redraws in
  // kHot and no kLink pixel remains.
  MoveTo(5, 3 + m.h / 2);
  auto picture = Draw();
  EXPECT_EQ(kHot, picture->At(3, m.h + 3));
  EXPECT_EQ(0, picture->CountOf(kLink, RECT{0, 0, kWidth, kHeight}));
}

TEST_F(HyperlinkTest, AHandlerThatClearsTheFlagLeavesTheLinkCold) {
  Distinct();
  SetText(kCaption, L"ABCDEF");
  PaintWindow();
  // The handler writes FALSE back through the by-reference argument. The label then stays cold, so
  // the click over the link must raise Click rather than ClickURL.
  container.Events().handler = [](DISPID id, DISPPARAMS& params) {
    if (id == kStatusTextChange) *V_BOOLREF(&params.rgvarg[0]) = VARIANT_FALSE;
  };
  const Metrics m = Measure(L"ABCDEF");
  MoveTo(5, 3 + m.h / 2);
  SendMessageW(container.ControlWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3 + m.h / 2));
  SendMessageW(container.ControlWindow(), WM_LBUTTONUP, 0, MAKELPARAM(5, 3 + m.h / 2));
  EXPECT_EQ(kClick, EventIds().back());
}

TEST_F(HyperlinkTest, WithoutAutoMouseIconTheHostsPointerStaysUntilTheLinkTurnsCold) {
  SetText(kCaption, L"ABCDEF");
  // With AutoMouseIcon off, the hot link leaves the host's pointer 2 in place. Moving to the
  // bottom-right corner, away from the text, turns the link cold and still resets it to 0.
  SetBool(kAutoMouseIcon, false);
  Set(kMousePointer, 2);
  PaintWindow();
  const Metrics m = Measure(L"ABCDEF");
  MoveTo(5, 3 + m.h / 2);
  EXPECT_EQ(2, GetLong(kMousePointer));
  MoveTo(kWidth - 2, kHeight - 2);
  EXPECT_EQ(0, GetLong(kMousePointer));
}

TEST_F(HyperlinkTest, AnEmptyLinkNeverTurnsHotAndEveryClickIsClick) {
  SetText(kCaption, L"ABCDEF");
  // Start 9 is past the six characters, so the link is empty. Sweeping across the whole text
  // raises only MouseInto, and a click at the text's end is a plain Click.
  Set(kLinkTextStart, 9);
  Set(kLinkTextLength, 2);
  PaintWindow();
  const Metrics m = Measure(L"ABCDEF");
  HWND window = container.ControlWindow();
  for (int x = 0; x < 3 + m.prefix[6] + 4; ++x) MoveTo(x, 3 + m.h / 2);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3 + m.prefix[6], 3 + m.h / 2));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(3 + m.prefix[6], 3 + m.h / 2));
  EXPECT_EQ((std::vector<DISPID>{kMouseInto, kClick}), EventIds());
}

TEST_F(HyperlinkTest, AHotClickWithoutAnAddressOpensNothingAndRaisesClickURL) {
  SetText(kCaption, L"ABCDEF");
  // With the URL empty, a hot click still raises ClickURL and never Click.
  SetText(kURL, L"");
  PaintWindow();
  const Metrics m = Measure(L"ABCDEF");
  HWND window = container.ControlWindow();
  MoveTo(5, 3 + m.h / 2);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3 + m.h / 2));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 3 + m.h / 2));
  EXPECT_EQ(kClickURL, EventIds().back());
  EXPECT_EQ(1u, container.Events().Count(kClickURL));
  EXPECT_EQ(0u, container.Events().Count(kClick));
}

// The probe program next to the library writes down the folder it starts in. The test first moves
// its own directory to the drive root, so a matching folder can only come from the library.
TEST_F(HyperlinkTest, AHotClickOpensTheAddressInTheLibrarysFolder) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(library.Module(), path, MAX_PATH);
  std::string folder(path);
  folder = folder.substr(0, folder.find_last_of('\\'));
  const std::string result = folder + "\\hyperlink_probe.txt";
  DeleteFileA(result.c_str());
  std::wstring program(folder.begin(), folder.end());
  program += L"\\hyperlink_probe.exe";
  SetText(kCaption, L"ABCDEF");
  SetText(kURL, program.c_str());
  // The test runs somewhere else, so the started program's folder is the library's doing.
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, previous);
  SetCurrentDirectoryA("C:\\");
  PaintWindow();
  const Metrics m = Measure(L"ABCDEF");
  HWND window = container.ControlWindow();
  MoveTo(5, 3 + m.h / 2);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3 + m.h / 2));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 3 + m.h / 2));
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(kClickURL, EventIds().back());
  std::string written;
  // Polls up to 200 times at 50 ms, about 10 seconds, because the started program runs on its own
  // and may write after the click returns.
  for (int i = 0; i < 200 && written.empty(); ++i) {
    HANDLE in = CreateFileA(result.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in != INVALID_HANDLE_VALUE) {
      char text[MAX_PATH] = {};
      DWORD read = 0;
      ReadFile(in, text, sizeof text - 1, &read, nullptr);
      CloseHandle(in);
      written.assign(text, read);
    }
    if (written.empty()) Sleep(50);
  }
  DeleteFileA(result.c_str());
  // Compared case-insensitively, as Windows paths are.
  EXPECT_EQ(0, _stricmp(folder.c_str(), written.c_str())) << written;
}

// ---- the window's life

TEST_F(HyperlinkTest, ALabelDeactivatedAndActivatedAgainGetsANewWindow) {
  ASSERT_TRUE(ReactivatedWindow(container, RECT{10, 10, 10 + kWidth, 10 + kHeight}));
  // The new window goes through the label as the first did.
  container.Events().Clear();
  // A move in the new window raises MouseInto alone, so mouse tracking starts fresh there.
  MoveTo(5, 5);
  EXPECT_EQ((std::vector<DISPID>{kMouseInto}), EventIds());
}

}  // namespace
}  // namespace albrix::test
