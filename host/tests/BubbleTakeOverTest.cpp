// A tooltip control in a form takes over the thread's tooltip window: hovered parts show
// their tips as bubbles. These tests move the real mouse pointer.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>

#include "ControlPart.h"
#include "GdiObject.h"
#include "GuiObjectCount.h"
#include "PointerFormTest.h"
#include "TestForm.h"
#include "support/DesignText.h"
#include "ToolTipWindow.h"

namespace albrix::test {
namespace {

// Only lblTip has tip text, so moving from it to lblPlain ends the hover.
const std::wstring kDesign =
    FormText(L"frmTest", 300, 120) +
    PartText(L"lblTip Label", 20, 40, 120, 40, L"Caption = 有提示\nToolTipText = 我的邮册$打开您的邮册。\n") +
    PartText(L"lblPlain Label", 160, 40, 120, 40, L"Caption = 无提示\n") +
    PartText(L"vmTooltip1 VelmoTooltip.vmTooltip", 250, 0, 32, 32);

class BubbleTakeOverTest : public PointerFormTest {
 protected:
  BubbleTakeOverTest() : PointerFormTest(kDesign) {}
  // The popup's procedure is recorded before any take-over, so the tests can see it replaced and
  // later restored.
  void SetUp() override {
    PointerFormTest::SetUp();
    bubble_ = ToolTipWindow::ForThread().Window();
    hostProcedure_ = GetWindowLongPtrA(bubble_, GWLP_WNDPROC);
  }
  ControlPart& Tooltip() { return form_->Get<ControlPart>(L"vmTooltip1"); }
  // The control's SetTooltip gets this thread's id by reference and answers a Boolean; only
  // VARIANT_TRUE counts as armed.
  bool Arm() {
    long thread = static_cast<long>(GetCurrentThreadId());
    VARIANT arg;
    V_VT(&arg) = VT_I4 | VT_BYREF;
    V_I4REF(&arg) = &thread;
    VARIANT answer;
    VariantInit(&answer);
    Tooltip().Call(L"SetTooltip", {arg}, &answer);
    return V_VT(&answer) == VT_BOOL && V_BOOL(&answer) == VARIANT_TRUE;
  }
  void Hover(const wchar_t* part) { PointAt(part); }
  // GetWindowRgn answers ERROR when the window has no region, so this tells whether a shape is
  // set.
  bool HasRegion() {
    GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    return GetWindowRgn(bubble_, region.get()) != ERROR;
  }

  HWND bubble_ = nullptr;
  LONG_PTR hostProcedure_ = 0;
};

TEST_F(BubbleTakeOverTest, TheTooltipIsInvisibleAtRunTime) {
  ASSERT_TRUE(IsWindow(Tooltip().Window()));
  EXPECT_FALSE(IsWindowVisible(Tooltip().Window()));
}

TEST_F(BubbleTakeOverTest, AHoveredTipShowsAsAShapedBubbleWithItsTextsAndIsClearedAtTheHide) {
  ASSERT_TRUE(Arm());
  // Arming replaces the popup's window procedure.
  EXPECT_NE(hostProcedure_, GetWindowLongPtrA(bubble_, GWLP_WNDPROC));
  Hover(L"lblTip");
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(bubble_) != FALSE; }));
  // A condition that never holds makes PumpUntil pump for its whole given limit.
  PumpUntil([] { return false; }, 100);  // let it paint
  EXPECT_TRUE(HasRegion());
  RECT r;
  GetWindowRect(bubble_, &r);
  GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  GetWindowRgn(bubble_, region.get());
  RECT box{};
  GetRgnBox(region.get(), &box);
  // The region's box must match the window size within one pixel.
  EXPECT_LE(std::abs(box.right - (r.right - r.left)), 1);  // the window is the bubble's size
  EXPECT_LE(std::abs(box.bottom - (r.bottom - r.top)), 1);
  // The body is drawn in black (TextColor) on white.
  HDC dc = GetWindowDC(bubble_);
  int black = 0;
  for (int y = 0; y < r.bottom - r.top; ++y)
    for (int x = 0; x < r.right - r.left; ++x) black += GetPixel(dc, x, y) == RGB(0, 0, 0);
  ReleaseDC(bubble_, dc);
  EXPECT_GT(black, 10);

  Hover(L"lblPlain");
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(bubble_); }));
  // Hiding removes the shape again, and UnTooltips then puts the recorded procedure back.
  EXPECT_FALSE(HasRegion());
  Tooltip().Call(L"UnTooltips", {});
  EXPECT_EQ(hostProcedure_, GetWindowLongPtrA(bubble_, GWLP_WNDPROC));
}

TEST_F(BubbleTakeOverTest, TwoHundredTipsShownAndHiddenLeaveNoGuiObjects) {
  ASSERT_TRUE(Arm());
  auto tip = [&] {
    ToolTipWindow::ForThread().Show(L"标题$第一行|第二行", {300, 300});
    UpdateWindow(bubble_);
    ToolTipWindow::ForThread().Hide();
  };
  // Five warm-up rounds come first, so one-time allocations fall outside the count.
  for (int i = 0; i < 5; ++i) tip();
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < 200; ++i) tip();
  const GuiObjectCount after = GuiObjectCount::Now();
  // Equal counts after 200 rounds show that the shows and hides leave no GDI or USER objects
  // behind.
  EXPECT_EQ(before.gdi, after.gdi);
  EXPECT_EQ(before.user, after.user);
  Tooltip().Call(L"UnTooltips", {});
}

}  // namespace
}  // namespace albrix::test
