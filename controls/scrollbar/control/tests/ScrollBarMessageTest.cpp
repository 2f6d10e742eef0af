// The scroll-bar controls driven by real window messages sent to the hosted control's
// window, as the window manager delivers them.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "ScrollBarCases.h"
#include "TestPictures.h"

namespace albrix::test {
namespace {

constexpr int kLength = 200;  // along the bar: arrows 0-16 and 183-199, the thumb from 17 at Value 0
constexpr int kMiddle = 8;    // across the bar

// Runs the thread's messages until `done` holds or `limit` milliseconds have passed.
template <class Done>
bool PumpUntil(Done done, DWORD limit = 3000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > limit) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(1);
  }
  return true;
}

// Runs the thread's messages for `period` milliseconds.
void PumpFor(DWORD period) {
  PumpUntil([] { return false; }, period);
}

class ScrollBarMessageTest : public ScrollBarTest {
 protected:
  void SetUp() override {
    // Hidden: a paint ends a press, and windows of other tests on the screen would cause
    // paints at any time.
    Site(Placed(Bar(), kLength));
    ASSERT_EQ(kLength, Along(Bar(), ClientSize()));
  }
  void Press(int along, WPARAM keys = MK_LBUTTON) {
    Send(WM_LBUTTONDOWN, keys, At(Bar(), kMiddle, along));
    // The test is the only source of pointer input: a real pointer move (a window of another
    // test appearing under the pointer) would reach the captured window and end the press.
    ReleaseCapture();
  }
  void Drag(int along) { Send(WM_MOUSEMOVE, MK_LBUTTON, At(Bar(), kMiddle, along)); }
  void Release(int along) { Send(WM_LBUTTONUP, 0, At(Bar(), kMiddle, along)); }
  // Runs messages until `count` Change events have come; the values they reported are kept.
  bool WaitForChanges(std::size_t count) {
    if (!recording_) {
      recording_ = true;
      container.Events().handler = [this](DISPID id, DISPPARAMS&) {
        if (id == kChangeEvent) changed.push_back(GetLong(kValue));
      };
    }
    return PumpUntil([&] { return changed.size() >= count; });
  }

  std::vector<long> changed;

 private:
  bool recording_ = false;
};

TEST_P(ScrollBarMessageTest, ClickOnTheSecondArrowStepsBySmallChange) {
  PutLong(kSmallChange, 3);
  Press(kLength - 5);
  ASSERT_TRUE(WaitForChanges(1));
  Release(kLength - 5);
  EXPECT_EQ(3, changed[0]);
  EXPECT_EQ(0u, Scrolls());
  Press(3);  // the first arrow
  ASSERT_TRUE(PumpUntil([&] { return GetLong(kValue) == 0; }));
  Release(3);
}

TEST_P(ScrollBarMessageTest, ClickOnTheTrackAfterTheThumbStepsByLargeChange) {
  Press(120);
  ASSERT_TRUE(WaitForChanges(1));
  Release(120);
  EXPECT_EQ(10, changed[0]);
}

TEST_P(ScrollBarMessageTest, HoldingAnArrowRepeatsUntilReleased) {
  Press(kLength - 5);
  ASSERT_TRUE(WaitForChanges(3)) << "the held arrow goes on stepping";
  Release(kLength - 5);
  EXPECT_EQ((std::vector<long>{1, 2, 3}), std::vector<long>(changed.begin(), changed.begin() + 3));
  const long released = GetLong(kValue);
  PumpFor(700);
  EXPECT_EQ(released, GetLong(kValue));
}

TEST_P(ScrollBarMessageTest, APaintWhileAnArrowIsHeldStopsTheRepeat) {
  Press(kLength - 5);
  ASSERT_TRUE(WaitForChanges(1));
  Send(WM_PAINT);
  const long painted = GetLong(kValue);
  PumpFor(700);  // longer than the pause before the repeat
  EXPECT_EQ(painted, GetLong(kValue));
  Release(kLength - 5);
}

TEST_P(ScrollBarMessageTest, DraggingTheThumbScrollsAndPastTheStartEdgeGivesMin) {
  PutLong(kValue, 20);
  container.Events().Clear();
  const int thumb = 17 + (kLength - 34 - 15) * 20 / 100 + 5;  // inside the thumb at Value 20
  Press(thumb);
  Drag(thumb + 60);
  const long dragged = GetLong(kValue);
  EXPECT_GT(dragged, 20);
  EXPECT_GT(Scrolls(), 0u);
  EXPECT_EQ(0u, Changes()) << "a drag reports Scroll";
  Drag(-30);
  EXPECT_EQ(0, GetLong(kValue));
  Drag(kLength + 40);
  EXPECT_EQ(100, GetLong(kValue));
  Release(kLength + 40);
}

TEST_P(ScrollBarMessageTest, AfterAThumbDragValueChangesReportScrollUntilAKey) {
  Press(20);  // on the thumb at Value 0
  Drag(60);
  Release(60);
  container.Events().Clear();
  PutLong(kValue, 5);
  EXPECT_EQ(1u, Scrolls());
  EXPECT_EQ(0u, Changes());
  Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(6, GetLong(kValue));
  EXPECT_EQ(1u, Changes());
  PutLong(kValue, 9);
  EXPECT_EQ(2u, Changes());
}

TEST_P(ScrollBarMessageTest, ThemeAndColourChangeMessagesKeepTheSizeRules) {
  PutBool(kTheme, true);
  const long metric = GetSystemMetrics(Bar().vertical ? SM_CXVSCROLL : SM_CXHSCROLL);
  Send(WM_THEMECHANGED);
  EXPECT_EQ(metric, Across(Bar(), ClientSize()));
  PutBool(kTheme, false);
  Send(WM_SYSCOLORCHANGE);
  EXPECT_EQ(16, Across(Bar(), ClientSize()));
  EXPECT_EQ(kLength, Along(Bar(), ClientSize()));
}

TEST_P(ScrollBarMessageTest, KeysStepTheValueAfterTheKeyDownEvent) {
  std::vector<DISPID> order;
  container.Events().handler = [&](DISPID id, DISPPARAMS&) { order.push_back(id); };
  Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(1, GetLong(kValue));
  EXPECT_EQ((std::vector<DISPID>{kKeyDownEvent, kChangeEvent}), order);
  const auto& keyDown = container.Events().Events()[0];
  ASSERT_EQ(2u, keyDown.args.size());
  EXPECT_EQ(VK_DOWN, keyDown.args[0].iVal);
  EXPECT_EQ(0, keyDown.args[1].iVal);
  Send(WM_KEYDOWN, VK_NEXT);
  EXPECT_EQ(11, GetLong(kValue));
  Send(WM_KEYDOWN, VK_END);
  EXPECT_EQ(100, GetLong(kValue));
  Send(WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(0, GetLong(kValue));
  Send(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(1, GetLong(kValue));
}

TEST_P(ScrollBarMessageTest, TheEngineGetsTheKeyAsTheHostsHandlerLeftIt) {
  container.Events().handler = [](DISPID id, DISPPARAMS& params) {
    if (id == kKeyDownEvent) *V_I2REF(&params.rgvarg[1]) = VK_END;  // KeyCode, the first argument
  };
  Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(100, GetLong(kValue));
}

TEST_P(ScrollBarMessageTest, CharactersAndKeyReleasesRaiseKeyPressAndKeyUp) {
  Send(WM_CHAR, 'a');
  Send(WM_KEYUP, VK_SPACE);
  const auto& events = container.Events().Events();
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ(kKeyPressEvent, events[0].id);
  EXPECT_EQ('a', events[0].args[0].iVal);
  EXPECT_EQ(kKeyUpEvent, events[1].id);
  EXPECT_EQ(VK_SPACE, events[1].args[0].iVal);
  EXPECT_EQ(0, GetLong(kValue));
}

TEST_P(ScrollBarMessageTest, ADisabledBarIgnoresThePointer) {
  EnableWindow(Window(), FALSE);
  Press(kLength - 5);
  Release(kLength - 5);
  PumpFor(50);
  EXPECT_EQ(0, GetLong(kValue));
  EXPECT_EQ(0u, Changes());
  EnableWindow(Window(), TRUE);
  Press(kLength - 5);
  EXPECT_TRUE(WaitForChanges(1));
  Release(kLength - 5);
}

TEST_P(ScrollBarMessageTest, PointerLeavingEndsAHeldPress) {
  Press(kLength - 5);
  ASSERT_TRUE(WaitForChanges(1));
  Send(WM_MOUSELEAVE);
  const long left = GetLong(kValue);
  PumpFor(700);
  EXPECT_EQ(left, GetLong(kValue));
}

TEST_P(ScrollBarMessageTest, TheWindowAsksForArrowKeys) {
  EXPECT_TRUE(Send(WM_GETDLGCODE) & DLGC_WANTARROWS);
  EXPECT_EQ(1, Send(WM_ERASEBKGND));
}

TEST_P(ScrollBarMessageTest, MousePointerAndMouseIconSetTheCursor) {
  EXPECT_FALSE(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
      << "the default pointer is the window's own";
  PutLong(kMousePointer, 2);
  EXPECT_TRUE(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(LoadCursor(nullptr, IDC_CROSS), GetCursor());
  ComRef<IPictureDisp> icon = IconPicture();
  ASSERT_EQ(S_OK, PutRef(Control(), kMouseIcon, icon.get()).hr);
  PutLong(kMousePointer, 99);
  EXPECT_TRUE(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(PictureHandle(icon.get()), GetCursor());
  EXPECT_EQ(PictureHandle(icon.get()), PictureHandle(GetPicture(Control(), kMouseIcon).get()));
}

INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarMessageTest, ::testing::Values(kVSBar, kHSBar), CaseName);

}  // namespace
}  // namespace albrix::test
