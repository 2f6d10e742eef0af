// The catalogue's detail view drawn into a DragBox in its viewport; what it drew is
// compared, region by region, with the same texts drawn by DrawTextA in the box's font.
#include <gtest/gtest.h>

#include <memory>

#include "AlbumControls.h"
#include "DesignData.h"
#include "Form.h"
#include "GdiObject.h"
#include "catalogue/DetailView.h"

namespace albrix::test {
namespace {

struct CaptionRow {
  const wchar_t* caption;
  const wchar_t* formatted;
};

class FormatCaptionTest : public ::testing::TestWithParam<CaptionRow> {};

TEST_P(FormatCaptionTest, TwoAndThreeCharacterCaptionsAreSpreadAndOthersKept) {
  EXPECT_EQ(FormatCaption(GetParam().caption), GetParam().formatted);
}

// One character stays as it is, two get four spaces between them, three get one space each, and
// four characters and the empty caption are kept.
INSTANTIATE_TEST_SUITE_P(Captions, FormatCaptionTest,
                         ::testing::Values(CaptionRow{L"名", L"名"}, CaptionRow{L"齿孔", L"齿    孔"},
                                           CaptionRow{L"设计者", L"设 计 者"}, CaptionRow{L"全套枚数", L"全套枚数"},
                                           CaptionRow{L"", L""}));

constexpr long kViewWidth = 300, kViewHeight = 200;

class DetailViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    AddAlbumControls();
    // The DragBox sits at 0,0 inside the borderless frame pbxMingxiFrame, which is the viewport
    // ShowDetail gets; both start at 300 by 200.
    form_ = std::make_unique<Form>(DesignData::Parse(
        L"Form frmTest\nClientWidth = 600\nClientHeight = 400\n"
        L"Part pbxMingxiFrame PictureBox\nLeft = 10\nTop = 10\nWidth = 300\nHeight = 200\nBorderStyle = 0\n"
        L"ScaleMode = 3\n"
        L"Part pbxMingxi Albrix.DragBox\nIn = pbxMingxiFrame\nLeft = 0\nTop = 0\nWidth = 300\nHeight = 200\n"
        L".AutoRedraw = True\n.ScaleMode = 3\n.BackColor = &H00FFFFFF&\n"));
    form_->Show();
    box_ = &form_->Get<ControlPart>(L"pbxMingxi");
    viewport_ = &form_->Get<PictureBox>(L"pbxMingxiFrame");
    ASSERT_TRUE(box_->Present());
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  // The box's hdc member is read as a 32-bit integer and cast back to a handle.
  HDC BoxDC() {
    VARIANT v;
    VariantInit(&v);
    box_->Get(L"hdc", &v);
    VariantChangeType(&v, &v, 0, VT_I4);
    return reinterpret_cast<HDC>(static_cast<LONG_PTR>(V_I4(&v)));
  }
  void Show(bool wide, const std::wstring& name, const std::wstring& detail, const std::wstring& items = L"",
            const std::wstring& remark = L"") {
    ShowDetail(*box_, *viewport_, wide, name, detail, items, remark);
  }
  // The height of one line of text in the box's font.
  long Line() {
    // DT_CALCRECT only measures: r.bottom becomes the height of one two-byte character wrapped at
    // the view's width.
    RECT r{0, 0, kViewWidth, 0};
    DrawTextA(BoxDC(), "全", 2, &r, DT_CALCRECT | DT_EXTERNALLEADING | DT_NOCLIP | DT_WORDBREAK);
    return r.bottom;
  }
  // True when the box shows, inside `area`, just what DrawTextA draws there on white.
  bool Shows(const std::string& gbkText, RECT where, UINT flags, RECT area) {
    // A white bitmap twice the view's height gets the text drawn in the box's own font and text
    // colour. Every pixel of area is then compared with the box's until the first difference. The
    // borrowed font and the old bitmap go back before the DC is deleted.
    HDC box = BoxDC();
    HDC dc = CreateCompatibleDC(box);
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(box, kViewWidth, 2 * kViewHeight));
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap.get());
    HGDIOBJ oldFont = SelectObject(dc, GetCurrentObject(box, OBJ_FONT));
    RECT all{0, 0, kViewWidth, 2 * kViewHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTextColor(box));
    DrawTextA(dc, gbkText.c_str(), static_cast<int>(gbkText.size()), &where, flags);
    bool same = true;
    for (long y = area.top; y < area.bottom && same; ++y)
      for (long x = area.left; x < area.right && same; ++x) same = GetPixel(dc, x, y) == GetPixel(box, x, y);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    return same;
  }
  bool ShowsLabel(const std::string& gbk, long y) {
    // The label is drawn unclipped from x 0 and checked over columns 0 to 63, one line high.
    return Shows(gbk, RECT{0, y, 65, y}, DT_NOCLIP, RECT{0, y, 64, y + Line()});
  }
  bool ShowsValue(const std::string& gbk, long y) {
    // The value wraps from x 65 to the view's right edge; only its first line is checked.
    return Shows(gbk, RECT{65, y, kViewWidth, y + Line()}, DT_WORDBREAK | DT_NOCLIP,
                 RECT{65, y, kViewWidth, y + Line()});
  }
  RECT Placed() {
    RECT r;
    GetWindowRect(box_->Window(), &r);
    MapWindowPoints(nullptr, viewport_->Window(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  std::unique_ptr<Form> form_;
  ControlPart* box_ = nullptr;
  PictureBox* viewport_ = nullptr;
};

// GBK bytes of the texts compared (the test source is UTF-8).
const std::string kFullName = "\xC8\xAB    \xB3\xC6:";        // 全    称:
const std::string kPrinter = "\xD3\xA1 \xD6\xC6 \xB3\xA7:";   // 印 制 厂:
const std::string kPerforation = "\xB3\xDD    \xBF\xD7:";     // 齿    孔:
const std::string kDesigner = "\xC9\xE8 \xBC\xC6 \xD5\xDF:";  // 设 计 者:

TEST_F(DetailViewTest, DetailRowsSkipDashesDrawEmptyValuesAsABlankAndKeepColonsInValues) {
  Show(true, L"草原", L"设计者:--|印制厂:|齿孔:13:14度|");
  const long line = Line();
  EXPECT_TRUE(ShowsLabel(kFullName, 0));
  EXPECT_TRUE(ShowsValue("\xB2\xDD\xD4\xAD", 0));  // 草原
  EXPECT_TRUE(ShowsLabel(kPrinter, line));         // the designer's "--" row is not drawn
  EXPECT_TRUE(ShowsValue(" ", line));
  EXPECT_TRUE(ShowsLabel(kPerforation, 2 * line));
  EXPECT_TRUE(ShowsValue("13:14\xB6\xC8", 2 * line));  // 13:14度
  EXPECT_FALSE(ShowsLabel(kDesigner, line));
}

TEST_F(DetailViewTest, ACharacterWhoseSecondByteIsTheBarCodeStaysWhole) {
  Show(true, L"名", L"名称:億元|");
  // The expected bytes hold 0x7C, the code of the separator '|', yet the value is found whole on
  // the row after the name.
  EXPECT_TRUE(ShowsValue("\x83\x7C\xD4\xAA", Line()));  // 億元
}

TEST_F(DetailViewTest, QuantitiesReadInTensOfThousandsWideWithoutALeadingZeroAndNarrowAsPlainNumbers) {
  // Each CRLF line is an item with parts between "::"; the first item ends in a quantity of 5000,
  // the second in none.
  const std::wstring items = L"1-1::文字::8分::5000\r\n1-2::::10分::\r\n";
  Show(true, L"名", L"", items);
  const long line = Line(), w = kViewWidth;
  const UINT cell = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
  // In the wide layout, 5000 reads as ".50" before its unit, right-aligned in a cell from w - 90
  // to w - 10 on the first item's line.
  EXPECT_TRUE(
      Shows(".50\xCD\xF2\xC3\xB6", RECT{w - 90, line, w - 10, line + 12}, cell, RECT{w - 90, line, w, line + 12}));
  const long second = line + line;  // the first item's text took one line
  // The check runs out to the right edge, so a quantity drawn there would fail it.
  EXPECT_TRUE(Shows("10\xB7\xD6", RECT{w - 140, second, w - 90, second + 12}, cell,
                    RECT{w - 140, second, w, second + 12}));  // no quantity beside the second item's value

  Show(false, L"名", L"", items);
  // In the narrow layout each item is a block below the name. With a line of 16, t is 28, b is 44,
  // and the quantity, now "0.5", sits from 56 to 68.
  const long t = line + 12, b = t + line;
  EXPECT_TRUE(Shows("0.5\xCD\xF2\xC3\xB6", RECT{65, b + 12, w - 10, b + 24}, DT_NOCLIP, RECT{65, b + 12, w, b + 24}));
  RECT empty{65, 0, w - 10, 0};
  DrawTextA(BoxDC(), "", 0, &empty, DT_CALCRECT | DT_EXTERNALLEADING | DT_NOCLIP | DT_WORDBREAK);
  // With b = 44 this is 80 plus the empty text's measured height.
  const long b2 = b + 24 + 12 + empty.bottom;  // the second block, below its (empty) text
  EXPECT_TRUE(Shows("10\xB7\xD6", RECT{65, b2, w - 10, b2 + 12}, DT_NOCLIP, RECT{65, b2, w, b2 + 24}));
}

TEST_F(DetailViewTest, ALongDetailMakesTheBoxTallerAndAShortOneAfterItSitsAtTheTopAtTheViewportsHeight) {
  std::wstring rows;
  // Forty detail rows and the name row make 41 lines, more than the 200-pixel viewport holds.
  for (int i = 0; i < 40; ++i) rows += L"说明:第" + std::to_wstring(i) + L"行|";
  Show(true, L"名", rows);
  RECT tall = Placed();
  EXPECT_EQ(tall.top, 0);
  EXPECT_EQ(tall.bottom - tall.top, 41 * Line());
  EXPECT_GT(tall.bottom, kViewHeight);

  // The box is moved to top -150, as a drag would leave it; the next ShowDetail must bring it back
  // to 0 and shrink it to the viewport's 200.
  box_->Move(0, -150, kViewWidth, tall.bottom - tall.top);  // dragged up
  Show(true, L"名", L"说明:短|");
  RECT shortBox = Placed();
  EXPECT_EQ(shortBox.left, 0);
  EXPECT_EQ(shortBox.top, 0);
  EXPECT_EQ(shortBox.bottom, kViewHeight);
  EXPECT_TRUE(ShowsLabel(kFullName, 0));
}

}  // namespace
}  // namespace albrix::test
