// Wheel watching: wheel messages that reach a watched window of this thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "TestWindow.h"
#include "WatchWhell.h"

namespace albrix {
namespace {

struct Wheel {
  long delta = 0;
  long x = 0;
  long y = 0;
  long keys = 0;
  int count = 0;
};

// Each call replaces every field with the latest wheel event and adds one to count, so seen holds
// the last event and how many arrived.
void Record(WatchWhell& watcher, Wheel& seen) {
  watcher.MouseWheel = [&seen](long& delta, long& x, long& y, long& keys) {
    seen = Wheel{delta, x, y, keys, seen.count + 1};
  };
}

LRESULT SendWheel(HWND window, short delta, WORD keys, int screenX, int screenY) {
  // Screen coordinates are packed as 16-bit halves of lParam, so negative ones survive as two's
  // complement. The delta goes in the high word of wParam and the key flags in the low word.
  return SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(keys, delta),
                      MAKELPARAM(static_cast<WORD>(screenX), static_cast<WORD>(screenY)));
}

TEST(WatchWhellTest, WheelArrivesInClientCoordinatesAndStillReachesTheWindow) {
  struct Case {
    int left, top, screenX, screenY;
  };
  // The second window lies left of and above the primary screen.
  for (const Case& c : {Case{200, 150, 260, 170}, Case{-400, -300, -350, -290}}) {
    SCOPED_TRACE(c.left);
    // A WS_POPUP window has no border, so its client origin is its top-left corner. The client
    // point is the screen point minus left and top: (60, 20) and (50, 10) for the two cases.
    TestWindow window(c.left, c.top, 300, 200);
    WatchWhell watcher;
    Wheel seen;
    Record(watcher, seen);
    watcher.Watch(window.get());
    EXPECT_EQ(SendWheel(window.get(), -240, MK_CONTROL | MK_LBUTTON, c.screenX, c.screenY),
              kWheelReachedWindow);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.delta, -240);
    EXPECT_EQ(seen.x, c.screenX - c.left);
    EXPECT_EQ(seen.y, c.screenY - c.top);
    EXPECT_EQ(seen.keys, MK_CONTROL | MK_LBUTTON);
    // Other messages pass untouched.
    EXPECT_EQ(SendMessageA(window.get(), kAnsweredByWindow, 0, 0), kWindowAnswer);
    EXPECT_EQ(seen.count, 1);
  }
}

TEST(WatchWhellTest, SecondWatchReleasesTheFirstWindow) {
  TestWindow first;
  TestWindow second;
  WatchWhell firstWatcher;
  WatchWhell secondWatcher;
  Wheel firstSeen;
  Wheel secondSeen;
  Record(firstWatcher, firstSeen);
  Record(secondWatcher, secondSeen);
  firstWatcher.Watch(first.get());
  secondWatcher.Watch(second.get());

  // Watching a second window releases this thread's earlier watch, though another watcher made it,
  // and gives the first window back its own procedure.
  EXPECT_EQ(first.Procedure(), TestWindowProcedure());
  EXPECT_FALSE(firstWatcher.Watching());
  EXPECT_EQ(SendWheel(first.get(), 120, 0, 10, 10), kWheelReachedWindow);
  EXPECT_EQ(SendWheel(second.get(), 120, 0, 10, 10), kWheelReachedWindow);
  EXPECT_EQ(firstSeen.count, 0);
  EXPECT_EQ(secondSeen.count, 1);
}

TEST(WatchWhellTest, NewWatcherReleasesTheCurrentWatch) {
  TestWindow window;
  WatchWhell watcher;
  watcher.Watch(window.get());
  // Constructing a watcher, without calling Watch, is enough to release the existing watch.
  const WatchWhell newcomer;
  EXPECT_EQ(window.Procedure(), TestWindowProcedure());
  EXPECT_FALSE(watcher.Watching());
}

TEST(WatchWhellTest, EachThreadKeepsItsOwnWatch) {
  TestWindow window;
  WatchWhell watcher;
  watcher.Watch(window.get());
  std::thread([] {
    // Watch(nullptr) on another thread concerns only that thread's watch.
    WatchWhell other;
    other.Watch(nullptr);
  }).join();
  EXPECT_TRUE(watcher.Watching());
  EXPECT_NE(window.Procedure(), TestWindowProcedure());
}

TEST(WatchWhellTest, WindowOfAnotherThreadIsNotWatched) {
  TestWindow window;
  // watching starts true, so a false result shows the watch was refused.
  bool watching = true;
  std::thread([&] {
    WatchWhell watcher;
    watcher.Watch(window.get());
    watching = watcher.Watching();
  }).join();
  EXPECT_FALSE(watching);
  EXPECT_EQ(window.Procedure(), TestWindowProcedure());
  EXPECT_EQ(SendWheel(window.get(), 120, 0, 10, 10), kWheelReachedWindow);
}

TEST(WatchWhellTest, StopWithNothingWatchedDoesNothing) {
  TestWindow window;
  WatchWhell watcher;
  watcher.Watch(window.get());
  watcher.Watch(nullptr);
  EXPECT_EQ(window.Procedure(), TestWindowProcedure());
  // Someone else subclasses the window afterwards; a second stop must leave that alone.
  SetWindowLongPtrA(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
  watcher.Watch(nullptr);
  EXPECT_EQ(window.Procedure(), reinterpret_cast<LONG_PTR>(&DefWindowProcA));
}

TEST(WatchWhellTest, WatcherThatGoesRestoresTheWindow) {
  TestWindow window;
  {
    WatchWhell watcher;
    watcher.Watch(window.get());
    EXPECT_NE(window.Procedure(), TestWindowProcedure());
  }
  EXPECT_EQ(window.Procedure(), TestWindowProcedure());
}

TEST(WatchWhellTest, HandlerMayDestroyItsWatcher) {
  TestWindow window;
  auto watcher = std::make_unique<WatchWhell>();
  // The handler destroys its own watcher while the wheel message is being dispatched. The message
  // still reaches the window, and the window's procedure is restored.
  watcher->MouseWheel = [&watcher](long&, long&, long&, long&) { watcher.reset(); };
  watcher->Watch(window.get());
  EXPECT_EQ(SendWheel(window.get(), 120, 0, 5, 5), kWheelReachedWindow);
  EXPECT_FALSE(watcher);
  EXPECT_EQ(window.Procedure(), TestWindowProcedure());
}

TEST(WatchWhellTest, DestroyedWindowEndsTheWatch) {
  TestWindow gone;
  TestWindow next;
  WatchWhell watcher;
  Wheel seen;
  Record(watcher, seen);
  watcher.Watch(gone.get());
  // Destroying the window ends the watch by itself, and the same watcher can then watch another
  // window.
  gone.Destroy();
  EXPECT_FALSE(watcher.Watching());
  watcher.Watch(next.get());
  EXPECT_TRUE(watcher.Watching());
  EXPECT_EQ(SendWheel(next.get(), -120, 0, 5, 5), kWheelReachedWindow);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.delta, -120);
}

TEST(WatchWhellTest, FailingHandlerAnswersZero) {
  TestWindow window;
  WatchWhell watcher;
  watcher.MouseWheel = [](long&, long&, long&, long&) { throw 1; };
  watcher.Watch(window.get());
  // A throwing handler makes the wheel answer 0 instead of the window's 99, and the watch remains.
  EXPECT_EQ(SendWheel(window.get(), 120, 0, 5, 5), 0);
  EXPECT_TRUE(watcher.Watching());
}

}  // namespace
}  // namespace albrix
