// Scroll-bar engine: the auto-repeat of held arrows and track, ticking through the real
// message loop. Each tick is recorded with the interval that brought it, so the test reads
// the timing from the order of the ticks, not from the clock.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "MessageLoop.h"
#include "ScrollBarTesting.h"

namespace albrix {
namespace {

struct Tick {
  long value;
  long interval;  // of the timer that brought this step; 0 when it ran no more
  bool operator==(const Tick& other) const {
    return value == other.value && interval == other.interval;
  }
};

void PrintTo(const Tick& tick, std::ostream* out) {
  *out << "{" << tick.value << ", " << tick.interval << " ms}";
}

class RepeatTest : public testing::TestWithParam<Axis> {
 protected:
  RepeatTest() {
    rig.bar().Change = [this](long& value) {
      const auto& timer = rig.bar().mclsTimer();
      ticks.push_back(Tick{value, timer ? timer->Interval() : 0});
    };
  }

  // Runs the message loop until the repeat has ended.
  bool PumpUntilRepeatEnds() {
    return PumpUntil([this] { return !rig.bar().mclsTimer(); });
  }

  Rig rig{GetParam(), 200};
  std::vector<Tick> ticks;
};

INSTANTIATE_TEST_SUITE_P(Axes, RepeatTest, testing::Values(Axis::Vertical, Axis::Horizontal),
                         [](const auto& info) { return AxisName(info.param); });

TEST_P(RepeatTest, HeldTrackPagesAfterThePauseUntilTheThumbReachesThePointerThenFollowsIt) {
  rig.Down(120);
  EXPECT_EQ(rig.bar().CurrentPart(), ScrollBarEngine::kTrackAfter);
  EXPECT_TRUE(ticks.empty());  // the first step waits for the first tick
  ASSERT_TRUE(PumpUntilRepeatEnds());
  // At 60 the thumb covers 108..123, under the pointer at 120.
  EXPECT_EQ(ticks, (std::vector<Tick>{{10, 10}, {20, 500}, {30, 10}, {40, 10}, {50, 10},
                                      {60, 10}}));
  EXPECT_EQ(rig.bar().CurrentPart(), ScrollBarEngine::kThumb);
  EXPECT_EQ(rig.bar().ThumbStart(), 108);

  rig.Move(130);  // (130 - 12 - 17) / 151 x 100 = 66.9
  EXPECT_EQ(rig.events.back(), Rig::Scrolled(67));
  EXPECT_EQ(rig.bar().ThumbStart(), 118);
  rig.Up(130);
  EXPECT_EQ(rig.bar().mclsTimer(), nullptr);
}

TEST_P(RepeatTest, DownArrowAtMaxMinusOneEndsAtMaxAndStops) {
  rig.bar().SetSmallChange(5);
  rig.bar().SetValue(99);
  ticks.clear();
  rig.Down(195);
  ASSERT_NE(rig.bar().mclsTimer(), nullptr);
  ASSERT_TRUE(PumpUntilRepeatEnds());
  EXPECT_EQ(ticks, (std::vector<Tick>{{100, 10}}));
  EXPECT_EQ(rig.bar().Value(), 100);
  EXPECT_EQ(rig.bar().CurrentPart(), ScrollBarEngine::kSecondArrow);
}

TEST_P(RepeatTest, ReleaseInsideTheFirstStepStopsTheRepeat) {
  rig.Down(195);
  rig.Up(195);
  // A timer of the test's own, so the loop runs long enough for a stray tick to come.
  int waits = 0;
  auto wait = XTimer::Create();
  wait->Tick = [&] { ++waits; };
  wait->SetInterval(30);
  wait->SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return waits >= 2; }));
  wait->SetEnabled(false);
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(rig.bar().Value(), 0);
}

TEST_P(RepeatTest, RepeatStepBeyondTheLongRangeStopsTheRepeatAndKeepsTheValue) {
  rig.bar().SetMax(LONG_MAX);
  rig.bar().SetSmallChange(5);
  rig.bar().SetValue(LONG_MAX - 1);
  ticks.clear();
  rig.Down(195);
  const std::shared_ptr<XTimer> timer = rig.bar().mclsTimer();
  ASSERT_NE(timer, nullptr);
  // The overflow reaches the timer, which stops.
  ASSERT_TRUE(PumpUntil([&] { return timer->TimerID() == 0; }));
  EXPECT_EQ(rig.bar().Value(), LONG_MAX - 1);
  EXPECT_TRUE(ticks.empty());
  rig.Up(195);
  EXPECT_EQ(rig.bar().mclsTimer(), nullptr);
}

}  // namespace
}  // namespace albrix
