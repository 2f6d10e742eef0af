// The catalogue window's layout at 1024 pixels and wider, its panel frames and the drag
// limits of its two draggable boxes.
#include "CatalogueWindowTesting.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

// One screen size and the list panel width and right-panel left expected at it.
struct LayoutRow {
  long width, height;
  long panel, right;  // the list panel's width, the right panels' left
};

class CatalogueLayoutTest : public CatalogueWindowTest, public ::testing::WithParamInterface<LayoutRow> {
 protected:
  // First checks that the part's window, mapped to its parent's client coordinates, stands at the
  // part's Left and Top. Then it returns the rectangle from the part's own numbers.
  RECT Bounds(const wchar_t* name, int index = -1) {
    Part& part = PartOf(name, index);
    RECT placed;
    GetWindowRect(part.Window(), &placed);
    // Passing the RECT as two POINTs maps both corners in one call.
    MapWindowPoints(nullptr, GetParent(part.Window()), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, part.Left()) << "the window stands where the part says";
    EXPECT_EQ(placed.top, part.Top());
    return RECT{part.Left(), part.Top(), part.Left() + part.Width(), part.Top() + part.Height()};
  }
};

void ExpectRect(const RECT& r, long left, long top, long width, long height, const char* what) {
  EXPECT_EQ(r.left, left) << what;
  EXPECT_EQ(r.top, top) << what;
  EXPECT_EQ(r.right - r.left, width) << what;
  EXPECT_EQ(r.bottom - r.top, height) << what;
}

// At 1024 x 768 with x = 595, the picture panel is 1024 - 13 - 595 = 416 wide and 768 / 3 = 256
// high. The detail panel starts at 30 + 256 + 20 = 306 and is 768 - 80 - 256 = 432 high. The
// picture inside is 416 - 20 = 396 by 256 - 48 = 208.
TEST_P(CatalogueLayoutTest, PanelsListPictureAndDetailFollowTheWindowSize) {
  const LayoutRow row = GetParam();
  Resize(row.width, row.height);
  const long w = row.width, h = row.height, x = row.right;
  // The exit button sits 30 pixels above the window's bottom edge. The condition panel ends 20
  // pixels above the button.
  const long exitTop = h - 30 - PartOf(L"cmdExit").Height();
  EXPECT_EQ(PartOf(L"cmdExit").Top(), exitTop);
  const long conditions = exitTop - 20 - PartOf(L"pbxFrame", 1).Top();
  EXPECT_EQ(PartOf(L"pbxFrame", 1).Height(), conditions);
  EXPECT_EQ(PartOf(L"pbxTermFrame").Height(), conditions - PartOf(L"pbxTermFrame").Top() - 7);
  ExpectRect(Bounds(L"pbxFrame", 2), 180, 30, row.panel, h - 60, "list panel");
  ExpectRect(Bounds(L"dlsList"), 6, 34, row.panel - 12, h - 100, "list");
  ExpectRect(Bounds(L"pbxFrame", 3), x, 30, w - 13 - x, h / 3, "picture panel");
  ExpectRect(Bounds(L"pbxImage"), 10, 38, w - 13 - x - 20, h / 3 - 48, "picture");
  ExpectRect(Bounds(L"pbxFrame", 4), x, 30 + h / 3 + 20, w - 13 - x, h - 80 - h / 3, "detail panel");
  ExpectRect(Bounds(L"pbxMingxiFrame"), 10, 38, w - 13 - x - 20, h - 80 - h / 3 - 48, "detail viewport");
  ExpectRect(Bounds(L"pbxMingxi"), 0, 0, w - 13 - x - 20, h - 80 - h / 3 - 48, "detail");
}

// The box is at least as tall as its frame. OK sits 10 pixels above the box's bottom, and Reset
// sits 10 pixels above OK.
TEST_P(CatalogueLayoutTest, TheConditionButtonsSitAtThePanelsBottomAndTheBoxCannotBeDragged) {
  Resize(GetParam().width, GetParam().height);
  Part& box = PartOf(L"pbxBox");
  EXPECT_GE(box.Height(), PartOf(L"pbxTermFrame").Height());
  const long gap = 10;  // 150 twips at 96 pixels an inch
  EXPECT_EQ(PartOf(L"cmdTremOK").Top(), box.Height() - PartOf(L"cmdTremOK").Height() - gap);
  EXPECT_EQ(PartOf(L"cmdTremReset").Top(), PartOf(L"cmdTremOK").Top() - gap - PartOf(L"cmdTremReset").Height());
  // MinY equals the frame height minus the box height, so it is zero or below.
  EXPECT_EQ(LongOf(L"pbxBox", L"MinY"), PartOf(L"pbxTermFrame").Height() - box.Height());
  EXPECT_EQ(LongOf(L"pbxMingxi", L"MinY"), 0);
}

// Read from the screen: the window at the screen's size.
TEST_F(CatalogueWindowTest, EachPanelIsFramedWithATitleStripAboveAWhiteBox) {
  // The frame's border pen, title-strip fill and inner box colour, as read from the screen.
  const COLORREF pen = RGB(181, 186, 206), fill = RGB(239, 239, 247), white = RGB(255, 255, 255);
  for (int i = 1; i <= 4; ++i) {
    HWND frame = PartOf(L"pbxFrame", i).Window();
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetClientRect(frame, &r);
    // A capture of the frame's client area from the screen. This is why the frame is repainted
    // just before.
    const WindowCapture shot(frame, r.right, r.bottom);
    EXPECT_EQ(shot.At(0, 0), pen) << i;
    EXPECT_EQ(shot.At(r.right - 1, r.bottom - 1), pen) << i;
    EXPECT_EQ(shot.At(2, 2), fill) << i;
    EXPECT_EQ(shot.At(r.right - 3, 31), fill) << i;
    EXPECT_EQ(shot.At(5, 33), pen) << i;
    EXPECT_EQ(shot.At(r.right - 6, r.bottom - 6), pen) << i;
    if (i == 2) continue;  // the list covers all of its white box
    EXPECT_EQ(shot.At(r.right - 7, r.bottom - 7), white) << i;
    EXPECT_EQ(shot.At(6, r.bottom - 7), white) << i;
  }
}

// Names each case after its size, for example "1024x768".
INSTANTIATE_TEST_SUITE_P(Sizes, CatalogueLayoutTest,
                         ::testing::Values(LayoutRow{1024, 768, 400, 595}, LayoutRow{1280, 1024, 500, 695}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The 1280-wide list width and picture-panel left must survive shrinking the window to 900 x 700
// and to 800 x 600.
TEST_F(CatalogueWindowTest, BetweenEightHundredAndTenTwentyFourPixelsNothingMoves) {
  Resize(1280, 1024);
  const long listWidth = PartOf(L"dlsList").Width(), pictureLeft = PartOf(L"pbxFrame", 3).Left();
  Resize(900, 700);
  EXPECT_EQ(PartOf(L"dlsList").Width(), listWidth);
  EXPECT_EQ(PartOf(L"pbxFrame", 3).Left(), pictureLeft);
  Resize(800, 600);
  EXPECT_EQ(PartOf(L"dlsList").Width(), listWidth);
  EXPECT_EQ(LongOf(L"pbxBox", L"MinY"), PartOf(L"pbxTermFrame").Height() - PartOf(L"pbxBox").Height());
}

TEST_F(CatalogueWindowTest, OpensWithTheFourHeaderCellsAndTheConditionsDisabled) {
  const wchar_t* captions[] = {L"志号", L"名称", L"发行时间", L"发行数量"};
  for (long i = 0; i < 4; ++i) {
    VARIANT index, caption;
    V_VT(&index) = VT_I4;
    V_I4(&index) = i;
    VariantInit(&caption);
    // Each of the four header cells is read by its index through the list's GetHeaderCaption
    // method.
    ASSERT_EQ(Control(L"dlsList").Call(L"GetHeaderCaption", {index}, &caption), S_OK);
    EXPECT_EQ(std::wstring(V_BSTR(&caption)), captions[i]);
    VariantClear(&caption);
  }
  EXPECT_EQ(LongOf(L"pbxBox", L"Enabled"), 0);
  EXPECT_FALSE(HasRecords());
  // The type list starts with Tag "-1" and the condition box disabled.
  EXPECT_EQ(Control(L"cmbTypeList").Tag(), L"-1");
  // FormatCaption puts a space between characters: "设计者" becomes "设 计 者".
  EXPECT_EQ(Window().FormatCaption(L"设计者"), L"设 计 者");
}

}  // namespace
}  // namespace albrix::test
