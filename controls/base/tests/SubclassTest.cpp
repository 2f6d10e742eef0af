// Control windows subclassed through SubclassProc: routing, restoring, failures.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "SubclassProc.h"
#include "SubclassTarget.h"
#include "TestWindow.h"
#include "WatchWhell.h"

namespace albrix {
namespace {

// These WM_APP messages are handled only by RecordingTarget: one is answered and one throws. With
// no target, the window's own procedure hands them to DefWindowProcA, which answers 0.
constexpr UINT kHandledByTarget = WM_APP + 1;
constexpr UINT kFailsInTarget = WM_APP + 3;
constexpr LRESULT kTargetAnswer = 42;

// references follows RetainTarget and ReleaseTarget, and referencesInside takes a snapshot of that
// count on entry to each message the handler receives.
class RecordingTarget : public SubclassTarget {
 public:
  LRESULT SubclassHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    referencesInside = references;
    if (message == kHandledByTarget) {
      ++handled;
      return kTargetAnswer;
    }
    if (message == kFailsInTarget) throw std::runtime_error("handler failed");
    if (message == WM_NCDESTROY) {
      sawNcDestroy = true;
      if (end == End::kFails) throw std::runtime_error("handler failed at the end");
      // Returning without CallPrevious keeps WM_NCDESTROY from going further down through this
      // handler.
      if (end == End::kKept) return 0;
    }
    return CallPrevious(window, message, wParam, lParam);
  }

  // What the handler does with the window's last message.
  enum class End { kPassedOn, kKept, kFails } end = End::kPassedOn;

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
  EXPECT_TRUE(GetWindowSubclass(window.get(), SubclassProc, kSubclassId, nullptr));
  // The user data holds the SubclassTarget base pointer. The explicit cast makes the compared
  // value that base address even if the base is not at offset zero.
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
  // With the target gone, the message falls to the window's procedure, whose DefWindowProcA
  // answers 0.
  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), 0);
  EXPECT_EQ(target.handled, 0);
}

TEST(SubclassTest, TargetThatGoesRestoresItsWindow) {
  TestWindow window;
  {
    // The target's destructor ends the subclass when this block closes.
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
  // WM_NCDESTROY passes through the target's handler. Afterwards the target has no window and
  // holds no reference.
  window.Destroy();
  EXPECT_TRUE(target.sawNcDestroy);
  EXPECT_EQ(target.SubclassedWindow(), nullptr);
  EXPECT_EQ(target.references, 0);
}

// An entry of the chain below the target that notes the window's last message.
LRESULT CALLBACK NoteEnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR ended) {
  // The flag pointer arrives as the subclass reference data. Removing the entry at WM_NCDESTROY
  // drops it before the window goes.
  if (message == WM_NCDESTROY) {
    *reinterpret_cast<bool*>(ended) = true;
    RemoveWindowSubclass(window, NoteEnd, id);
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// The rest of the chain and the window's own procedure hear of the window's end whatever the
// target's handler does with its last message.
TEST(SubclassTest, WindowsEndGoesOnBelowAHandlerThatFailsOrKeepsIt) {
  for (const auto end : {RecordingTarget::End::kFails, RecordingTarget::End::kKept}) {
    SCOPED_TRACE(end == RecordingTarget::End::kFails ? "handler fails" : "handler keeps it");
    TestWindow window;
    bool ended = false;
    // Installed before the target, NoteEnd lies below it in the chain, because comctl32 calls the
    // most recently added subclass first.
    ASSERT_TRUE(SetWindowSubclass(window.get(), NoteEnd, 1, reinterpret_cast<DWORD_PTR>(&ended)));
    RecordingTarget target;
    target.end = end;
    ASSERT_TRUE(target.Subclass(window.get()));
    window.Destroy();
    EXPECT_TRUE(target.sawNcDestroy);
    EXPECT_TRUE(ended);
    EXPECT_EQ(target.SubclassedWindow(), nullptr);
    EXPECT_EQ(target.references, 0);
  }
}

TEST(SubclassTest, FailingHandlerAnswersZeroAndStaysInstalled) {
  TestWindow window;
  RecordingTarget target;
  ASSERT_TRUE(target.Subclass(window.get()));
  // The exception does not reach the sender: it gets 0, the target still handles the next message,
  // and the reference count is back to 0.
  EXPECT_EQ(SendMessageA(window.get(), kFailsInTarget, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), kTargetAnswer);
  EXPECT_EQ(target.references, 0);
}

TEST(SubclassTest, WindowWithoutTargetGetsItsOwnHandling) {
  TestWindow window;
  // Here a subclass entry with no target in the user data must forward every message unchanged.
  // The test removes the entry itself, since no target will.
  ASSERT_TRUE(SetWindowSubclass(window.get(), SubclassProc, kSubclassId, 0));
  EXPECT_TRUE(SendMessageA(window.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("stamps")));
  char text[16] = {};
  GetWindowTextA(window.get(), text, sizeof text);
  EXPECT_STREQ(text, "stamps");
  EXPECT_EQ(SendMessageA(window.get(), kAnsweredByWindow, 0, 0), kWindowAnswer);
  RemoveWindowSubclass(window.get(), SubclassProc, kSubclassId);
}

// Text crosses the subclass in whichever character set it is sent and read.
TEST(SubclassTest, PassedOnTextKeepsItsCharacterSet) {
  TestWindow window;
  RecordingTarget target;
  ASSERT_TRUE(target.Subclass(window.get()));
  // The bytes go in through the ANSI entry point and are read back through the wide one, then the
  // reverse. WM_GETTEXT returns the count copied without the terminator: 2 wide characters, then 4
  // bytes.
  ASSERT_TRUE(SendMessageA(window.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\xD6\xD0\xCE\xC4")));
  wchar_t wide[8] = {};
  EXPECT_EQ(SendMessageW(window.get(), WM_GETTEXT, 8, reinterpret_cast<LPARAM>(wide)), 2);
  EXPECT_STREQ(wide, L"中文");
  ASSERT_TRUE(SendMessageW(window.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"邮票")));
  char bytes[8] = {};
  EXPECT_EQ(SendMessageA(window.get(), WM_GETTEXT, 8, reinterpret_cast<LPARAM>(bytes)), 4);
  EXPECT_STREQ(bytes, "\xD3\xCA\xC6\xB1");
}

// Another subclasser of the window, of any kind, keeps its place whichever of the two goes
// first; the window ends on its own procedure.
TEST(SubclassTest, SubclassersOfOneWindowLeaveInEitherOrder) {
  for (const bool targetFirst : {true, false}) {
    SCOPED_TRACE(targetFirst ? "target leaves first" : "watcher leaves first");
    TestWindow window;
    RecordingTarget target;
    // The watcher lives on the heap so each branch can destroy it at its chosen point with reset.
    auto watcher = std::make_unique<WatchWhell>();
    int wheels = 0;
    watcher->MouseWheel = [&wheels](long&, long&, long&, long&) { ++wheels; };
    ASSERT_TRUE(target.Subclass(window.get()));
    watcher->Watch(window.get());
    if (targetFirst) {
      target.Unsubclass();
      // The watcher, added after the target, still reports the wheel and lets the window answer
      // it.
      EXPECT_EQ(SendMessageA(window.get(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), kWheelReachedWindow);
      EXPECT_EQ(wheels, 1);
      EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), 0);
      watcher.reset();
    } else {
      watcher.reset();
      // Without the watcher, the target still answers and the wheel reaches the window unreported.
      EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), kTargetAnswer);
      EXPECT_EQ(SendMessageA(window.get(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), kWheelReachedWindow);
      EXPECT_EQ(wheels, 0);
      target.Unsubclass();
    }
    EXPECT_EQ(window.Procedure(), TestWindowProcedure());
    EXPECT_EQ(SendMessageA(window.get(), kAnsweredByWindow, 0, 0), kWindowAnswer);
  }
}

// A subclasser that replaced the window's procedure itself, above the target, stays in place
// when the target leaves.
TEST(SubclassTest, LeavingTargetKeepsAProcedureSetAboveIt) {
  TestWindow window;
  RecordingTarget target;
  ASSERT_TRUE(target.Subclass(window.get()));
  // A captureless lambda converts to a plain WNDPROC through unary plus, so its state lives in
  // statics. seen is reset in case the test runs more than once.
  static WNDPROC below = nullptr;
  static int seen = 0;
  seen = 0;
  below = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == kAnsweredByWindow) ++seen;
        return CallWindowProcA(below, w, m, wp, lp);
      })));
  const LONG_PTR above = window.Procedure();
  target.Unsubclass();
  // Unsubclass leaves the replacing procedure on top rather than writing the window's own
  // procedure back over it.
  EXPECT_EQ(window.Procedure(), above);
  EXPECT_EQ(SendMessageA(window.get(), kAnsweredByWindow, 0, 0), kWindowAnswer);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), 0);
  // Puts back the procedure the lambda displaced before the window is destroyed.
  SetWindowLongPtrA(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(below));
}

// A target whose window is about to go hears no more of it; its entry passes every message
// on, under a procedure set above it too, and leaves with the window.
TEST(SubclassTest, TargetLeavingWithItsWindowPassesEverythingOnUntilTheEnd) {
  TestWindow window;
  RecordingTarget target;
  ASSERT_TRUE(target.Subclass(window.get()));
  static WNDPROC below = nullptr;
  below = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        return CallWindowProcA(below, w, m, wp, lp);
      })));
  // LeaveWithWindow detaches the target and clears the user data but leaves the SubclassProc entry
  // installed.
  target.LeaveWithWindow();
  EXPECT_EQ(target.SubclassedWindow(), nullptr);
  EXPECT_EQ(UserData(window.get()), 0);
  EXPECT_TRUE(GetWindowSubclass(window.get(), SubclassProc, kSubclassId, nullptr));
  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window.get(), kAnsweredByWindow, 0, 0), kWindowAnswer);
  window.Destroy();
  // The entry never called the target again, not even for WM_NCDESTROY.
  EXPECT_FALSE(target.sawNcDestroy);
  EXPECT_EQ(target.handled, 0);
  EXPECT_EQ(target.references, 0);
}

TEST(SubclassTest, WindowOfAnotherThreadIsRefused) {
  TestWindow window;
  RecordingTarget target;
  bool subclassed = true;
  // subclassed starts true, so the check below shows that Subclass ran and returned false. join
  // keeps target and window alive for the whole thread.
  std::thread([&] { subclassed = target.Subclass(window.get()); }).join();
  EXPECT_FALSE(subclassed);
  EXPECT_EQ(target.SubclassedWindow(), nullptr);
  EXPECT_EQ(UserData(window.get()), 0);
  EXPECT_EQ(window.Procedure(), TestWindowProcedure());
}

TEST(SubclassTest, OnlyOneTargetPerWindowAndOnlyRealWindows) {
  TestWindow window;
  RecordingTarget first;
  RecordingTarget second;
  ASSERT_TRUE(first.Subclass(window.get()));
  // A window that already has a target refuses a second one, and messages keep going to the first.
  EXPECT_FALSE(second.Subclass(window.get()));
  EXPECT_EQ(SendMessageA(window.get(), kHandledByTarget, 0, 0), kTargetAnswer);
  EXPECT_EQ(first.handled, 1);
  EXPECT_EQ(second.handled, 0);

  window.Destroy();
  // After DestroyWindow the handle no longer names a window, so Subclass fails and leaves the
  // target unattached.
  EXPECT_FALSE(second.Subclass(window.get()));
  EXPECT_EQ(second.SubclassedWindow(), nullptr);
}

TEST(SubclassTest, ObjectFromPtrCountsWhileItHolds) {
  RecordingTarget target;
  {
    // ObjectFromPtr turns a user-data value back into a counted Ref, which retains the target for
    // as long as the Ref lives.
    const SubclassTarget::Ref ref =
        ObjectFromPtr(reinterpret_cast<LONG_PTR>(static_cast<SubclassTarget*>(&target)));
    EXPECT_TRUE(ref);
    EXPECT_EQ(target.references, 1);
  }
  EXPECT_EQ(target.references, 0);
  // A zero value gives an empty Ref.
  EXPECT_FALSE(ObjectFromPtr(0));
}

}  // namespace
}  // namespace albrix
