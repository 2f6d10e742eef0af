// Control windows subclassed through SubclassProc: routing, restoring, failures.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "SubclassProc.h"
#include "SubclassTarget.h"
#include "TestWindow.h"

namespace albrix {
namespace {

constexpr UINT kHandledByTarget = WM_APP + 1;
constexpr UINT kFailsInTarget = WM_APP + 3;
constexpr LRESULT kTargetAnswer = 42;

class RecordingTarget : public SubclassTarget {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    referencesInside = references;
    if (message == kHandledByTarget) {
      ++handled;
      return kTargetAnswer;
    }
    if (message == kFailsInTarget) throw std::runtime_error("handler failed");
    if (message == WM_NCDESTROY) sawNcDestroy = true;
    return CallPrevious(window, message, wParam, lParam);
  }

  int references = 0;
  int referencesInside = 0;
  int handled = 0;
  bool sawNcDestroy = false;

 protected:
  void RetainTarget() noexcept override { ++references; }
  void ReleaseTarget() noexcept override { --references; }
};

LONG_PTR UserData(HWND window) { return GetWindowLongPtrA(window, GWLP_USERDATA); }

TEST(SubclassTest, TargetGetsItsMessagesAndPassesTheRestOn) {
  TestWindow window;
  RecordingTarget target;
  ASSERT_TRUE(target.Subclass(window.get()));
  EXPECT_EQ(window.Procedure(), reinterpret_cast<LONG_PTR>(&SubclassProc));
  EXPECT_EQ(UserData(window.get()), reinterpret_cast<LONG_PTR>(static_cast<SubclassTarget*>(&target)));

  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), kTargetAnswer);
  EXPECT_EQ(SendMessageA(window.get(), kAnsweredByWindow, 0, 0), kWindowAnswer);
  EXPECT_EQ(target.handled, 1);
  // Counted while its message is handled, and only then.
  EXPECT_EQ(target.referencesInside, 1);
  EXPECT_EQ(target.references, 0);
}

TEST(SubclassTest, UnsubclassRestoresTheProcedureAndClearsTheUserData) {
  TestWindow window;
  RecordingTarget target;
  ASSERT_TRUE(target.Subclass(window.get()));
  target.Unsubclass();
  EXPECT_EQ(window.Procedure(), TestWindowProcedure());
  EXPECT_EQ(UserData(window.get()), 0);
  EXPECT_EQ(target.SubclassedWindow(), nullptr);
  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), 0);
  EXPECT_EQ(target.handled, 0);
}

TEST(SubclassTest, TargetThatGoesRestoresItsWindow) {
  TestWindow window;
  {
    RecordingTarget target;
    ASSERT_TRUE(target.Subclass(window.get()));
  }
  EXPECT_EQ(window.Procedure(), TestWindowProcedure());
  EXPECT_EQ(UserData(window.get()), 0);
  EXPECT_EQ(SendMessageA(window.get(), kAnsweredByWindow, 0, 0), kWindowAnswer);
}

TEST(SubclassTest, DestroyedWindowReleasesItsTarget) {
  TestWindow window;
  RecordingTarget target;
  ASSERT_TRUE(target.Subclass(window.get()));
  window.Destroy();
  EXPECT_TRUE(target.sawNcDestroy);
  EXPECT_EQ(target.SubclassedWindow(), nullptr);
  EXPECT_EQ(target.references, 0);
}

TEST(SubclassTest, FailingHandlerAnswersZeroAndStaysInstalled) {
  TestWindow window;
  RecordingTarget target;
  ASSERT_TRUE(target.Subclass(window.get()));
  EXPECT_EQ(SendMessageA(window.get(), kFailsInTarget, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), kTargetAnswer);
  EXPECT_EQ(target.references, 0);
}

TEST(SubclassTest, WindowWithoutTargetGetsTheDefaultHandling) {
  TestWindow window;
  SetWindowLongPtrA(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
  EXPECT_TRUE(SendMessageA(window.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("stamps")));
  char text[16] = {};
  GetWindowTextA(window.get(), text, sizeof text);
  EXPECT_STREQ(text, "stamps");
  SetWindowLongPtrA(window.get(), GWLP_WNDPROC, TestWindowProcedure());
}

TEST(SubclassTest, OnlyOneTargetPerWindowAndOnlyRealWindows) {
  TestWindow window;
  RecordingTarget first;
  RecordingTarget second;
  ASSERT_TRUE(first.Subclass(window.get()));
  EXPECT_FALSE(second.Subclass(window.get()));
  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), kTargetAnswer);
  EXPECT_EQ(first.handled, 1);
  EXPECT_EQ(second.handled, 0);

  window.Destroy();
  EXPECT_FALSE(second.Subclass(window.get()));
  EXPECT_EQ(second.SubclassedWindow(), nullptr);
}

TEST(SubclassTest, ObjectFromPtrCountsWhileItHolds) {
  RecordingTarget target;
  {
    const SubclassTarget::Ref ref =
        ObjectFromPtr(reinterpret_cast<LONG_PTR>(static_cast<SubclassTarget*>(&target)));
    EXPECT_TRUE(ref);
    EXPECT_EQ(target.references, 1);
  }
  EXPECT_EQ(target.references, 0);
  EXPECT_FALSE(ObjectFromPtr(0));
}

}  // namespace
}  // namespace albrix
