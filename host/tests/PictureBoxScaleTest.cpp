// Picture boxes: user scales, the other standard scale modes, and PaintPicture with a part
// of the picture and a raster operation.
#include <gtest/gtest.h>
#include <olectl.h>

#include "GdiObject.h"
#include "PictureBox.h"
#include "TestForm.h"

namespace albrix::test {
namespace {

// The box has an inner area of 200 x 100 pixels and starts in a pixel scale, which the size tests
// read back; undrawn pixels show its white background.
const wchar_t kDesign[] = LR"(Form frmTest
ClientWidth = 300
ClientHeight = 200
Part pbxDraw PictureBox
Left = 0
Top = 0
Width = 200
Height = 100
BorderStyle = 0
AutoRedraw = True
ScaleMode = 3
BackColor = &HFFFFFF&
)";

class PictureBoxScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(kDesign);
    // Arguments 2 and 3 of MouseDown are the press position in the box's current scale, as the
    // user scale test checks.
    form_->On(L"pbxDraw", L"MouseDown", [this](PartEvent& e) { pressed_ = {e.Double(2), e.Double(3)}; });
    form_->Show();
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  PictureBox& Box() { return form_->Get<PictureBox>(L"pbxDraw"); }
  std::unique_ptr<TestForm> form_;
  std::pair<double, double> pressed_;
};

TEST_F(PictureBoxScaleTest, UserScaleMapsTheInnerAreaAndReachesMouseEvents) {
  PictureBox& box = Box();
  box.Scale(-10, 100, 10, 0);  // 20 units across, 100 units up
  EXPECT_EQ(box.ScaleMode(), PictureBox::kUser);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), 20);
  EXPECT_DOUBLE_EQ(box.ScaleHeight(), -100);
  EXPECT_DOUBLE_EQ(box.ScaleLeft(), -10);
  // 10 of 200 pixels is a twentieth of the width, so it is 1 of the 20 units.
  EXPECT_DOUBLE_EQ(box.ConvertX(10, PictureBox::kPixels, PictureBox::kUser), 1);
  SendMessageW(box.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 25));
  SendMessageW(box.Window(), WM_LBUTTONUP, 0, MAKELPARAM(100, 25));
  // Pixel 100 across maps to -10 + 100 × 20 / 200 = 0; pixel 25 down maps to 100 + 25 × -100 / 100
  // = 75.
  EXPECT_DOUBLE_EQ(pressed_.first, 0);
  EXPECT_DOUBLE_EQ(pressed_.second, 75);
  // Cls moves the current position back to the scale's upper left corner.
  box.Cls();
  EXPECT_DOUBLE_EQ(box.CurrentX, -10);
  EXPECT_DOUBLE_EQ(box.CurrentY, 100);
}

TEST_F(PictureBoxScaleTest, AssigningASizeStartsAUserScaleFromTheCurrentOne) {
  PictureBox& box = Box();
  box.SetScaleWidth(50);
  EXPECT_EQ(box.ScaleMode(), PictureBox::kUser);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), 50);
  EXPECT_DOUBLE_EQ(box.ScaleHeight(), 100);  // pixels, as it was
  // Switching to a standard mode drops the user scale: 200 pixels are 3000 twips at 15 twips per
  // pixel, and the origin returns to 0.
  box.SetScaleMode(PictureBox::kTwips);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), 3000);
  EXPECT_DOUBLE_EQ(box.ScaleLeft(), 0);
}

TEST_F(PictureBoxScaleTest, StandardModesConvertThroughTwips) {
  // 2540 hundredths of a millimetre and 72 points are each one inch, which is 1440 twips;
  // millimetres to centimetres is checked only to within 1e-9.
  EXPECT_DOUBLE_EQ(PictureBox::ScaleX(2540, PictureBox::kHimetric, PictureBox::kInches), 1);
  EXPECT_DOUBLE_EQ(PictureBox::ScaleX(72, PictureBox::kPoints, PictureBox::kTwips), 1440);
  EXPECT_NEAR(PictureBox::ScaleX(10, PictureBox::kMillimetres, PictureBox::kCentimetres), 1, 1e-9);
  EXPECT_DOUBLE_EQ(PictureBox::ScaleY(1, PictureBox::kInches, PictureBox::kPixels), 96);
}

TEST_F(PictureBoxScaleTest, PaintPictureTakesAPartAndCombinesWithARasterOperation) {
  PictureBox& box = Box();
  // A 40 x 40 picture: red, its top left quarter blue.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  {
    // The selection ends before the DC is deleted and the bitmap is handed on, since a bitmap can
    // be selected into only one DC at a time.
    Selection selected(dc, bitmap);
    GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0))), blue(CreateSolidBrush(RGB(0, 0, 255)));
    RECT all{0, 0, 40, 40}, quarter{0, 0, 20, 20};
    FillRect(dc, &all, red.get());
    FillRect(dc, &quarter, blue.get());
  }
  DeleteDC(dc);
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  ComRef<IPicture> picture;
  // TRUE gives the picture object ownership of the bitmap, which it deletes when released.
  ASSERT_EQ(S_OK, OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, picture.put_void()));

  PictureArea blueQuarter;
  blueQuarter.width1 = blueQuarter.height1 = 30;
  blueQuarter.x2 = blueQuarter.y2 = 0;
  blueQuarter.width2 = blueQuarter.height2 = 20;
  // The source's 20 x 20 top left quarter is stretched to 30 x 30 at (5, 5), covering pixels 5 to
  // 34, so (33, 33) is still blue and (36, 36) shows the background.
  box.PaintPicture(picture.get(), 5, 5, blueQuarter);
  EXPECT_EQ(GetPixel(box.hDC(), 6, 6), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(box.hDC(), 33, 33), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(box.hDC(), 36, 36), RGB(255, 255, 255));

  PictureArea inverted;
  inverted.opcode = NOTSRCCOPY;
  // With no area set, the whole 40 x 40 picture is drawn; NOTSRCCOPY inverts it, turning picture
  // pixel (5, 5) from blue to yellow and picture pixel (35, 35) from red to cyan.
  box.PaintPicture(picture.get(), 100, 20, inverted);
  EXPECT_EQ(GetPixel(box.hDC(), 105, 25), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(box.hDC(), 135, 55), RGB(0, 255, 255));
}

}  // namespace
}  // namespace albrix::test
