// Timer objects: the table of running timers and ticks through the real message loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "MessageLoop.h"
#include "XTimerError.h"
#include "XTimer.h"
#include "XTimerSupport.h"

namespace albrix {
namespace {

// Returns a timer that is already enabled with the given interval, so it holds a platform
// identifier as soon as creation succeeds.
std::shared_ptr<XTimer> Running(long interval) {
  auto timer = XTimer::Create();
  timer->SetInterval(interval);
  timer->SetEnabled(true);
  return timer;
}

// Ticks slowly beside the timer under test, so a test can wait for "a while" in ticks.
struct Sentinel {
  std::shared_ptr<XTimer> timer = XTimer::Create();
  int ticks = 0;
  Sentinel() {
    // The handler captures this, so a Sentinel must stay where it was built; the destructor
    // disables the timer so no tick reaches a destroyed object.
    timer->Tick = [this] { ++ticks; };
    timer->SetInterval(30);
    timer->SetEnabled(true);
  }
  ~Sentinel() { timer->SetEnabled(false); }
  bool WaitTicks(int count) {
    // Counts from the current total: with ticks at 4, WaitTicks(3) waits until ticks reaches 7;
    // the result of PumpUntil is returned unchanged so callers can assert on it.
    const int target = ticks + count;
    return PumpUntil([&] { return ticks >= target; });
  }
};

TEST(XTimerTest, EnabledWithoutIntervalStartsNothingUntilAnIntervalIsSet) {
  auto timer = XTimer::Create();
  // Enabling with no interval set obtains no identifier; the interval assignment on an enabled
  // timer is what starts it and puts it at a nonzero slot.
  timer->SetEnabled(true);
  EXPECT_EQ(timer->TimerID(), 0u);
  timer->SetInterval(50);
  EXPECT_NE(timer->TimerID(), 0u);
  EXPECT_NE(XTimerSupport::SlotOf(timer->TimerID()), 0);
  timer->SetEnabled(false);
  EXPECT_EQ(timer->TimerID(), 0u);
}

TEST(XTimerTest, EnablingTwiceKeepsOneTimer) {
  auto timer = Running(50);
  const UINT_PTR id = timer->TimerID();
  // A second enable must not make another platform timer: the identifier stays the same, and a
  // single disable clears its slot.
  timer->SetEnabled(true);
  EXPECT_EQ(timer->TimerID(), id);
  timer->SetEnabled(false);
  EXPECT_EQ(XTimerSupport::SlotOf(id), 0);
}

TEST(XTimerTest, SixthTimerGrowsTheTableByFiveAndAFreedSlotIsReused) {
  // A new thread starts with an empty table of its own.
  std::thread([] {
    // Slots are numbered from 1 and the table starts with 5 entries, so the sixth timer grows it
    // to 10; freeing slot 2 lets the seventh timer take 2 rather than 7, and disabling everything
    // leaves the length at 10.
    std::vector<std::shared_ptr<XTimer>> timers;
    for (int i = 0; i < 6; ++i) {
      timers.push_back(Running(1000));
      EXPECT_EQ(XTimerSupport::SlotOf(timers.back()->TimerID()), i + 1);
      EXPECT_EQ(XTimerSupport::TableLength(), i < 5 ? 5 : 10);
    }
    timers[1]->SetEnabled(false);
    timers.push_back(Running(1000));
    EXPECT_EQ(XTimerSupport::SlotOf(timers.back()->TimerID()), 2);
    EXPECT_EQ(XTimerSupport::TableLength(), 10);
    for (auto& timer : timers) timer->SetEnabled(false);
    EXPECT_EQ(XTimerSupport::TableLength(), 10);
  }).join();
}

TEST(XTimerTest, TicksThroughTheMessageLoop) {
  auto timer = Running(10);
  int ticks = 0;
  timer->Tick = [&] { ++ticks; };
  // Ticks come only while messages are pumped; PumpUntil drives the loop until three have been
  // counted.
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  timer->SetEnabled(false);
}

TEST(XTimerTest, HandlerThatDisablesItsTimerGetsNoFurtherTick) {
  Sentinel sentinel;
  auto timer = Running(5);
  XTimer* self = timer.get();
  int ticks = 0;
  timer->Tick = [&] {
    ++ticks;
    self->SetEnabled(false);
  };
  ASSERT_TRUE(PumpUntil([&] { return ticks == 1; }));
  // Three sentinel ticks at interval 30 give a timer at interval 5 room for several more ticks had
  // it not stopped, so a count still at 1 shows it stopped.
  ASSERT_TRUE(sentinel.WaitTicks(3));
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer->TimerID(), 0u);
}

TEST(XTimerTest, NewIntervalInsideTickRestartsTheTimer) {
  auto timer = Running(10);
  XTimer* self = timer.get();
  int ticks = 0;
  timer->Tick = [&] {
    // Changing the interval on the first tick restarts the platform timer; ticks must keep coming
    // afterwards and the timer must still hold a slot.
    if (++ticks == 1) self->SetInterval(20);
  };
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(timer->Interval(), 20);
  EXPECT_NE(XTimerSupport::SlotOf(timer->TimerID()), 0);
  timer->SetEnabled(false);
}

TEST(XTimerTest, FailingHandlerStopsItsTimerUntilReenabled) {
  Sentinel sentinel;
  auto timer = Running(5);
  const UINT_PTR id = timer->TimerID();
  int ticks = 0;
  timer->Tick = [&] {
    if (++ticks == 1) throw std::runtime_error("tick failed");
  };
  ASSERT_TRUE(PumpUntil([&] { return ticks == 1; }));
  ASSERT_TRUE(sentinel.WaitTicks(3));
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->TimerID(), 0u);  // the killed identifier is forgotten
  EXPECT_EQ(XTimerSupport::SlotOf(id), 0);
  EXPECT_FALSE(KillTimer(nullptr, id));  // already killed

  // A throwing handler gets its platform timer killed while Enabled stays true; a disable and
  // enable pair is what starts it again.
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  timer->SetEnabled(false);
}

TEST(XTimerTest, OwnerMayDropTheTimerInsideTick) {
  auto timer = Running(5);
  const std::weak_ptr<XTimer> watch = timer;
  bool aliveThroughTick = false;
  timer->Tick = [&] {
    // Disabled before the last owner is dropped, so no later tick comes; aliveThroughTick shows
    // the timer is kept alive until the handler returns, and only afterwards does the weak pointer
    // expire.
    watch.lock()->SetEnabled(false);
    timer.reset();
    aliveThroughTick = !watch.expired();
  };
  ASSERT_TRUE(PumpUntil([&] { return !timer; }));
  EXPECT_TRUE(aliveThroughTick);
  EXPECT_TRUE(watch.expired());
}

TEST(XTimerTest, HandlerThatPumpsMessagesGetsNoNestedTick) {
  auto timer = Running(5);
  int ticks = 0;
  int ticksAfterNestedLoop = 0;
  timer->Tick = [&] {
    // The first tick runs a nested loop for three sentinel ticks, during which a timer at interval
    // 5 falls due many times; ticksAfterNestedLoop staying 1 shows the handler is not re-entered.
    if (++ticks > 1) return;
    Sentinel sentinel;
    EXPECT_TRUE(sentinel.WaitTicks(3));
    ticksAfterNestedLoop = ticks;
  };
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
  EXPECT_EQ(ticksAfterNestedLoop, 1);
  timer->SetEnabled(false);
}

TEST(XTimerTest, CallbackForATimerNotInTheTableKillsIt) {
  const UINT_PTR id = SetTimer(nullptr, 0, 1000, &XTimerSupport::TimerProc);
  ASSERT_NE(id, 0u);
  // A platform timer never registered in the table is killed by the first callback for it, so
  // KillTimer afterwards fails.
  XTimerSupport::TimerProc(nullptr, WM_TIMER, id, 0);
  EXPECT_FALSE(KillTimer(nullptr, id));
}

TEST(XTimerTest, TagIsTheOwnersOwn) {
  auto timer = XTimer::Create();
  // The tag is stored and read back as given and never starts a timer.
  EXPECT_EQ(timer->Tag(), 0);
  timer->SetTag(-3);
  EXPECT_EQ(timer->Tag(), -3);
  EXPECT_EQ(timer->TimerID(), 0u);
}

// The new interval counts from the assignment: a short interval made long gives no tick
// while the slow sentinel ticks five times; a long one made short ticks at once.
TEST(XTimerTest, ANewIntervalStartsAFullCountdownOfItsOwn) {
  struct Case {
    long from, to;
    bool ticksSoon;
  } const cases[] = {{10, 600000, false}, {600000, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    auto timer = Running(c.from);
    int ticks = 0;
    timer->Tick = [&] { ++ticks; };
    // The first case's new interval cannot run out during five sentinel ticks of 30; the second
    // case's can.
    timer->SetInterval(c.to);
    if (c.ticksSoon) {
      EXPECT_TRUE(PumpUntil([&] { return ticks > 0; }));
    } else {
      Sentinel sentinel;
      ASSERT_TRUE(sentinel.WaitTicks(5));
      EXPECT_EQ(ticks, 0);
    }
    timer->SetEnabled(false);
  }
}

// Every timer of the thread's queue taken: an assignment that needs one reports the error,
// keeps its value and runs nothing.
TEST(XTimerTest, WithNoPlatformTimerLeftTheAssignmentReportsNoTimerAvailable) {
  std::vector<UINT_PTR> taken;
  constexpr size_t kBound = 200000;
  // SetTimer with no window and no callback is called until it returns 0; kBound caps the loop so
  // a platform that never runs out ends in a failed assertion rather than an endless loop.
  for (UINT_PTR id; taken.size() < kBound && (id = SetTimer(nullptr, 0, USER_TIMER_MAXIMUM, nullptr)) != 0;)
    taken.push_back(id);
  ASSERT_LT(taken.size(), kBound) << "the platform never ran out of timers";
  auto timer = XTimer::Create();
  timer->SetInterval(50);
  try {
    timer->SetEnabled(true);
    ADD_FAILURE() << "no error";
  } catch (const XTimerError& error) {
    EXPECT_EQ(error.Number(), static_cast<HRESULT>(0x80047925));
    EXPECT_EQ(error.Description(), L"没有可用的计时器");
  }
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->TimerID(), 0u);
  for (const UINT_PTR id : taken) KillTimer(nullptr, id);
  // With timers free again the next start runs.
  timer->SetEnabled(false);
  // The disable and enable pair is how a stopped timer is restarted, as after a failing handler.
  timer->SetEnabled(true);
  EXPECT_NE(timer->TimerID(), 0u);
  timer->SetEnabled(false);
}

}  // namespace
}  // namespace albrix
