#include <gtest/gtest.h>
#include <ole2.h>

#include "GdiObject.h"
#include "PictureBox.h"
#include "TestForm.h"

namespace albrix::test {
namespace {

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
BackColor = &HFFFFFF&
ForeColor = &H0&
)";

class PictureBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(kDesign);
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
  EXPECT_DOUBLE_EQ(box.CurrentX, 0);
  EXPECT_DOUBLE_EQ(box.CurrentY, 6 + box.TextHeight(L"集邮"));
  bool inked = false;
  for (int x = 4; x < 4 + box.TextWidth(L"集邮") && !inked; ++x)
    for (int y = 6; y < 6 + box.TextHeight(L"集邮") && !inked; ++y) inked = GetPixel(box.hDC(), x, y) == RGB(0, 0, 0);
  EXPECT_TRUE(inked);
}

TEST_F(PictureBoxTest, ScaleModesMeasureInTwipsOrPixels) {
  PictureBox& box = Box();
  box.SetScaleMode(PictureBox::kPixels);
  double widthPixels = box.TextWidth(L"邮票目录"), scalePixels = box.ScaleWidth();
  box.SetScaleMode(PictureBox::kTwips);
  EXPECT_DOUBLE_EQ(box.TextWidth(L"邮票目录"), widthPixels * 15);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), scalePixels * 15);
  EXPECT_DOUBLE_EQ(scalePixels, 200);
  EXPECT_DOUBLE_EQ(PictureBox::ScaleX(3000, PictureBox::kTwips, PictureBox::kPixels), 200);
}

TEST_F(PictureBoxTest, CustomMousePointerShowsTheMouseIcon) {
  PictureBox& box = Box();
  HCURSOR icon = LoadCursor(nullptr, IDC_CROSS);
  box.SetMouseIcon(icon);
  box.SetMousePointer(99);
  SendMessageW(box.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(box.Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), icon);
  box.SetMousePointer(0);
  SendMessageW(box.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(box.Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace
}  // namespace albrix::test
