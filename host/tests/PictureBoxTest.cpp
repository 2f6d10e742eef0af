/*
 * Exercises a picture box hosted on a form built from design text: drawing into its persistent
 * image, printing at the current position, pointer shapes, scale modes and their conversions, and
 * PaintPicture with part of a picture and a raster operation. The design sets no ScaleMode, so
 * tests that count pixels set that mode themselves before measuring. Each test gets its own OLE
 * session and a freshly shown form, torn down in reverse order.
 */
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>

#include "GdiObject.h"
#include "PictureBox.h"
#include "support/TestPicture.h"
#include "TestForm.h"
#include "support/DesignText.h"

namespace albrix::test {
namespace {

const std::wstring kDesign =
    FormText(L"frmTest", 300, 200) +
    PartText(L"pbxDraw PictureBox", 0, 0, 200, 100,
             L"BorderStyle = 0\nAutoRedraw = True\nBackColor = &HFFFFFF&\nForeColor = &H0&\n");

class PictureBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(kDesign.c_str());
    form_->Show();
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  PictureBox& Box() { return form_->Get<PictureBox>(L"pbxDraw"); }
  std::unique_ptr<TestForm> form_;
};

TEST_F(PictureBoxTest, PersistentImageKeepsWhatIsDrawnUntilCls) {
  PictureBox& box = Box();
  HDC dc = box.hDC();
  RECT r{10, 10, 30, 30};
  // With AutoRedraw on, what is drawn through hDC goes into the persistent image: it survives
  // Refresh, and only Cls wipes it back to the white BackColor.
  GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
  FillRect(dc, &r, red.get());
  EXPECT_EQ(GetPixel(box.hDC(), 20, 20), RGB(255, 0, 0));
  box.Refresh();
  EXPECT_EQ(GetPixel(box.hDC(), 20, 20), RGB(255, 0, 0));
  box.Cls();
  EXPECT_EQ(GetPixel(box.hDC(), 20, 20), RGB(255, 255, 255));
}

TEST_F(PictureBoxTest, PrintDrawsAtTheCurrentPositionAndMovesItDown) {
  PictureBox& box = Box();
  box.SetScaleMode(PictureBox::kPixels);
  box.CurrentX = 4;
  box.CurrentY = 6;
  box.Print(L"集邮");
  // After Print, the position returns to the left edge, which is 0 in this scale, and drops by one
  // line of text.
  EXPECT_DOUBLE_EQ(box.CurrentX, 0);
  EXPECT_DOUBLE_EQ(box.CurrentY, 6 + box.TextHeight(L"集邮"));
  bool inked = false;
  // Any black pixel, the ForeColor, inside the text's box counts; the loops stop at the first one
  // found.
  for (int x = 4; x < 4 + box.TextWidth(L"集邮") && !inked; ++x)
    for (int y = 6; y < 6 + box.TextHeight(L"集邮") && !inked; ++y) inked = GetPixel(box.hDC(), x, y) == RGB(0, 0, 0);
  EXPECT_TRUE(inked);
}

TEST_F(PictureBoxTest, ScaleModesMeasureInTwipsOrPixels) {
  PictureBox& box = Box();
  box.SetScaleMode(PictureBox::kPixels);
  double widthPixels = box.TextWidth(L"邮票目录"), scalePixels = box.ScaleWidth();
  box.SetScaleMode(PictureBox::kTwips);
  // There are 15 twips per pixel here, so both measures grow by exactly 15 times, and 3000 twips
  // come back as 200 pixels.
  EXPECT_DOUBLE_EQ(box.TextWidth(L"邮票目录"), widthPixels * 15);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), scalePixels * 15);
  EXPECT_DOUBLE_EQ(scalePixels, 200);
  EXPECT_DOUBLE_EQ(PictureBox::ScaleX(3000, PictureBox::kTwips, PictureBox::kPixels), 200);
}

TEST_F(PictureBoxTest, CustomMousePointerShowsTheMouseIcon) {
  PictureBox& box = Box();
  HCURSOR icon = LoadCursor(nullptr, IDC_CROSS);
  box.SetMouseIcon(icon);
  // With pointer 99, the box shows its MouseIcon on WM_SETCURSOR over the client area; 0 goes back
  // to the standard arrow.
  box.SetMousePointer(99);
  SendMessageW(box.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(box.Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), icon);
  box.SetMousePointer(0);
  SendMessageW(box.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(box.Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(PictureBoxTest, UserScaleMapsTheInnerAreaAndReachesMouseEvents) {
  PictureBox& box = Box();
  std::pair<double, double> pressed;
  // The handler is registered after Show and still gets MouseDown; the press at pixel (100, 25)
  // maps to (0, 75) in the user scale.
  form_->On(L"pbxDraw", L"MouseDown", [&](PartEvent& e) { pressed = {e.Double(2), e.Double(3)}; });
  box.Scale(-10, 100, 10, 0);  // 20 units across, 100 units up
  EXPECT_EQ(box.ScaleMode(), PictureBox::kUser);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), 20);
  EXPECT_DOUBLE_EQ(box.ScaleHeight(), -100);
  EXPECT_DOUBLE_EQ(box.ScaleLeft(), -10);
  EXPECT_DOUBLE_EQ(box.ConvertX(10, PictureBox::kPixels, PictureBox::kUser), 1);
  SendMessageW(box.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 25));
  SendMessageW(box.Window(), WM_LBUTTONUP, 0, MAKELPARAM(100, 25));
  EXPECT_DOUBLE_EQ(pressed.first, 0);
  EXPECT_DOUBLE_EQ(pressed.second, 75);
  box.Cls();
  EXPECT_DOUBLE_EQ(box.CurrentX, -10);
  EXPECT_DOUBLE_EQ(box.CurrentY, 100);
}

TEST_F(PictureBoxTest, AssigningASizeStartsAUserScaleFromTheCurrentOne) {
  PictureBox& box = Box();
  // Pixels are set first so that the kept height reads 100 and the width in twips reads 200 × 15 =
  // 3000.
  box.SetScaleMode(PictureBox::kPixels);
  box.SetScaleWidth(50);
  EXPECT_EQ(box.ScaleMode(), PictureBox::kUser);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), 50);
  EXPECT_DOUBLE_EQ(box.ScaleHeight(), 100);  // pixels, as it was
  box.SetScaleMode(PictureBox::kTwips);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), 3000);
  EXPECT_DOUBLE_EQ(box.ScaleLeft(), 0);
}

TEST_F(PictureBoxTest, StandardModesConvertThroughTwips) {
  EXPECT_DOUBLE_EQ(PictureBox::ScaleX(2540, PictureBox::kHimetric, PictureBox::kInches), 1);
  EXPECT_DOUBLE_EQ(PictureBox::ScaleX(72, PictureBox::kPoints, PictureBox::kTwips), 1440);
  EXPECT_NEAR(PictureBox::ScaleX(10, PictureBox::kMillimetres, PictureBox::kCentimetres), 1, 1e-9);
  EXPECT_DOUBLE_EQ(PictureBox::ScaleY(1, PictureBox::kInches, PictureBox::kPixels), 96);
}

TEST_F(PictureBoxTest, PaintPictureTakesAPartAndCombinesWithARasterOperation) {
  PictureBox& box = Box();
  box.SetScaleMode(PictureBox::kPixels);
  ComRef<IPicture> picture = FilledPicture(40, 40, RGB(255, 0, 0), 20, RGB(0, 0, 255));  // its top left quarter blue
  ASSERT_TRUE(picture);

  PictureArea blueQuarter;
  blueQuarter.width1 = blueQuarter.height1 = 30;
  blueQuarter.x2 = blueQuarter.y2 = 0;
  blueQuarter.width2 = blueQuarter.height2 = 20;
  // The blue quarter, stretched to 30 x 30 at (5, 5), covers pixels 5 to 34; (36, 36) is past it
  // and still white.
  box.PaintPicture(picture.get(), 5, 5, blueQuarter);
  EXPECT_EQ(GetPixel(box.hDC(), 6, 6), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(box.hDC(), 33, 33), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(box.hDC(), 36, 36), RGB(255, 255, 255));

  PictureArea inverted;
  inverted.opcode = NOTSRCCOPY;
  // The whole picture is inverted at (100, 20): picture pixel (5, 5) turns from blue to yellow,
  // and (35, 35) from red to cyan.
  box.PaintPicture(picture.get(), 100, 20, inverted);
  EXPECT_EQ(GetPixel(box.hDC(), 105, 25), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(box.hDC(), 135, 55), RGB(0, 255, 255));
}

}  // namespace
}  // namespace albrix::test
