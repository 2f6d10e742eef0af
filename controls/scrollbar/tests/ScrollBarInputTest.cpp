// Scroll-bar engine: geometry, values, keys and the pointer (no repeat ticks here).
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "HSBar.h"
#include "OverflowError.h"
#include "ScrollBarTesting.h"
#include "VSBar.h"

namespace albrix {
namespace {

using Event = Rig::Event;
using Events = std::vector<Event>;

// One row of the geometry table: the bar's length along its axis, the range and value to set, and
// the thumb length and start expected along the bar.
struct GeometryCase {
  const char* name;
  int length;
  long min, max, largeChange, value, barCopySize;
  long thumbLength, thumbStart;
};

class GeometryTest : public testing::TestWithParam<std::tuple<Axis, GeometryCase>> {};

// Repaint is turned off, the properties are set in a fixed order, and DrawControl runs before any
// geometry is read.
TEST_P(GeometryTest, ThumbLengthAndStart) {
  const Axis axis = std::get<0>(GetParam());
  const GeometryCase& c = std::get<1>(GetParam());
  Rig rig(axis, c.length);
  ScrollBarEngine& bar = rig.bar();
  bar.SetRepaint(false);
  bar.SetBarCopySize(c.barCopySize);
  bar.SetMax(c.max);
  bar.SetMin(c.min);
  bar.SetLargeChange(c.largeChange);
  bar.SetValue(c.value);
  bar.DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts);
  EXPECT_EQ(bar.ThumbLength(), c.thumbLength);
  EXPECT_EQ(bar.ThumbStart(), c.thumbStart);
  EXPECT_EQ(bar.ThumbEnd(), c.thumbStart + c.thumbLength);
  // The track runs between the two 17 px arrows. On 200 px that is 17 to 183, which gives the 166
  // px used in the table.
  EXPECT_EQ(bar.TrackStart(), Rig::kArrow);
  EXPECT_EQ(bar.TrackEnd(), c.length - Rig::kArrow);
}

// Thumb start is 17 + (value − Min)/(Max − Min) × (166 − thumb length). AtMax gives 17 + 151 =
// 168, and MaxBelowLargeChange gives 17 + (166 − 111) = 72.
const GeometryCase kGeometry[] = {
    // 10/110 x 166 = 15.09; 0.5 x 151 + 17 = 92.5, to even.
    {"HalfWay", 200, 0, 100, 10, 50, 3, 15, 92},
    {"AtMin", 200, 0, 100, 10, 0, 3, 15, 17},
    {"AtMax", 200, 0, 100, 10, 100, 3, 15, 168},
    // 10/110 x 44 = 4, raised to two end caps of 3.
    {"RaisedToTwoCaps", 78, 0, 100, 10, 0, 3, 6, 17},
    // Max below LargeChange: (1 - 5/15) x 166 = 110.67.
    {"MaxBelowLargeChange", 200, 0, 5, 10, 5, 3, 111, 72},
    {"NegativeRange", 200, -100, 0, 10, -50, 3, 15, 92},
    // An empty range: the thumb fills the track, nothing divides by zero.
    {"EmptyRange", 200, 7, 7, 10, 7, 3, 166, 17},
    {"EmptyRangeNoLargeChange", 200, 0, 0, 0, 0, 3, 166, 17},
};

// Every row runs on both axes, with names such as VerticalHalfWay.
INSTANTIATE_TEST_SUITE_P(Cases, GeometryTest,
                         testing::Combine(testing::Values(Axis::Vertical, Axis::Horizontal),
                                          testing::ValuesIn(kGeometry)),
                         AxisAndCaseName());

// Each test gets a fresh 200 px rig. bar is declared after rig, so it binds only once rig has been
// built.
class EngineTest : public testing::TestWithParam<Axis> {
 protected:
  Rig rig{GetParam(), 200};
  ScrollBarEngine& bar = rig.bar();
};

INSTANTIATE_TEST_SUITE_P(Axes, EngineTest,
                         testing::Values(Axis::Vertical, Axis::Horizontal),
                         [](const auto& info) { return AxisName(info.param); });

// Trace: 100 raises Changed(100), 105 clamps to 100 and still raises it, the repeated 100 raises
// nothing, and each −5 clamps to 0 and raises Changed(0).
TEST_P(EngineTest, ValuesBeyondTheRangeClampAndAlwaysRaiseChange) {
  bar.SetValue(100);
  bar.SetValue(105);  // already at Max: still reported
  bar.SetValue(100);  // in range and unchanged: nothing
  bar.SetValue(-5);
  bar.SetValue(-5);
  EXPECT_EQ(rig.events, (Events{Rig::Changed(100), Rig::Changed(100), Rig::Changed(0),
                                Rig::Changed(0)}));
  EXPECT_EQ(bar.Value(), 0);
}

// The handler takes the value by reference, and what it writes is stored as is, even above Max
// 100.
TEST_P(EngineTest, HandlerChangesTheStoredValueWithoutClamping) {
  bar.Change = [](long& value) { value = 1000; };
  bar.SetValue(40);
  EXPECT_EQ(bar.Value(), 1000);
}

// Range 0..1 with LONG_MAX stored places the thumb past the track end. The first arrow still draws
// its cell, and mid-bar shows track with no thumb.
TEST_P(EngineTest, ValueLeftFarOutsideTheRangePutsTheThumbOffTheBar) {
  bar.SetMax(1);
  bar.Change = [](long& value) { value = LONG_MAX; };
  bar.SetValue(1);
  bar.DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts);
  EXPECT_GT(bar.ThumbStart(), bar.TrackEnd());
  EXPECT_EQ(CellOf(rig.At(5)), CellCode(0, 0));
  EXPECT_EQ(CellOf(rig.At(100)), CellCode(2, 3));  // bare track
}

// A fold of 2 pulls each track end 2 px into its arrow (17 − 2 = 15, 200 − 15 = 185). A press at
// 16, inside the first arrow, counts as track.
TEST_P(EngineTest, FoldLetsTheTrackOverlapTheArrows) {
  bar.SetFold(2);
  bar.SetValue(50);
  EXPECT_EQ(bar.TrackStart(), 15);
  EXPECT_EQ(bar.TrackEnd(), 185);
  EXPECT_EQ(bar.ThumbStart(), 92);  // the thumb still counts whole arrows
  rig.Down(16);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kTrackBefore);
}

// Only SetValue(80) raised an event. Lowering Max to 50 leaves 80 stored and raises nothing.
TEST_P(EngineTest, MinAndMaxDoNotClampTheValue) {
  bar.SetValue(80);
  bar.SetMax(50);
  EXPECT_EQ(bar.Value(), 80);
  EXPECT_EQ(rig.events.size(), 1u);
}

struct KeyCase {
  const char* name;
  // shift holds modifier bits: in the table, 1 gives a large step and 3 a small one.
  short key, shift;
  long from, to;  // to = from: no event
};

class KeyTest : public testing::TestWithParam<KeyCase> {};

// The range is 0..100 with SmallChange 5 and the default LargeChange 10. Events are cleared so
// that only the key's event is compared.
TEST_P(KeyTest, KeyMovesTheValue) {
  const KeyCase& c = GetParam();
  Rig rig(Axis::Vertical, 200);
  rig.bar().SetSmallChange(5);
  rig.bar().SetValue(c.from);
  rig.events.clear();
  rig.bar().KeyDown(c.key, c.shift);
  EXPECT_EQ(rig.bar().Value(), c.to);
  EXPECT_EQ(rig.events, c.from == c.to ? Events{} : Events{Rig::Changed(c.to)});
}

// Steps clamp to the range (99 + 5 → 100, 3 − 5 → 0), and Home and End jump to Min and Max. 'A' is
// not a scrolling key and leaves the value alone.
const KeyCase kKeys[] = {
    {"DownAtMaxMinusOneEndsAtMax", VK_DOWN, 0, 99, 100},
    {"RightStepsSmall", VK_RIGHT, 0, 50, 55},
    {"ShiftStepsLarge", VK_RIGHT, 1, 50, 60},
    {"ShiftWithControlStepsSmall", VK_DOWN, 3, 50, 55},
    {"UpAtMinDoesNothing", VK_UP, 0, 0, 0},
    {"LeftClampsAtMin", VK_LEFT, 0, 3, 0},
    {"PageUp", VK_PRIOR, 0, 50, 40},
    {"PageDownAtMaxDoesNothing", VK_NEXT, 0, 100, 100},
    {"Home", VK_HOME, 0, 50, 0},
    {"End", VK_END, 0, 50, 100},
    {"OtherKey", 'A', 0, 50, 50},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, testing::ValuesIn(kKeys),
                         [](const auto& info) { return info.param.name; });

// LONG_MAX − 1 + 5 does not fit in a long, so KeyDown throws and keeps the old value. Page Up from
// LONG_MIN + 1 by 10 fails the same way, with no event.
TEST(ScrollBarOverflowTest, StepBeyondTheLongRangeThrowsAndKeepsTheValue) {
  Rig rig(Axis::Vertical, 200);
  ScrollBarEngine& bar = rig.bar();
  bar.SetMax(LONG_MAX);
  bar.SetSmallChange(5);
  bar.SetValue(LONG_MAX - 1);
  rig.events.clear();
  EXPECT_THROW(bar.KeyDown(VK_DOWN, 0), OverflowError);
  EXPECT_EQ(bar.Value(), LONG_MAX - 1);

  bar.SetMin(LONG_MIN);
  bar.SetValue(LONG_MIN + 1);
  rig.events.clear();
  bar.SetLargeChange(10);
  EXPECT_THROW(bar.KeyDown(VK_PRIOR, 0), OverflowError);
  EXPECT_EQ(bar.Value(), LONG_MIN + 1);
  EXPECT_TRUE(rig.events.empty());
}

// Pressing the first arrow steps by −SmallChange, and −LONG_MIN is not representable. The press
// throws before any timer exists, and the value stays 50.
TEST(ScrollBarOverflowTest, ArrowWhoseStepCannotBeNegatedThrowsAndStartsNoRepeat) {
  Rig rig(Axis::Vertical, 200);
  rig.bar().SetSmallChange(LONG_MIN);
  rig.bar().SetValue(50);
  try {
    rig.Down(5);
    ADD_FAILURE() << "no overflow";
  } catch (const OverflowError& error) {
    EXPECT_EQ(error.Number(), 6);
  }
  EXPECT_EQ(rig.bar().mclsTimer(), nullptr);
  EXPECT_EQ(rig.bar().Value(), 50);
}

// An arrow pressed with the value already at its limit still becomes the current part, but it
// starts no timer, moves nothing and raises no event.
TEST_P(EngineTest, ArrowPressedAtItsLimitStartsNoTimer) {
  rig.Down(5);  // first arrow at Min
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kFirstArrow);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
  rig.Up(5);
  bar.SetValue(100);
  rig.events.clear();
  rig.Down(195);  // second arrow at Max
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kSecondArrow);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
  EXPECT_EQ(bar.Value(), 100);
  EXPECT_TRUE(rig.events.empty());
}

// The press only arms a 10 ms repeat, and release drops the timer. The arrow remains the current
// part because the pointer is still over it.
TEST_P(EngineTest, ArrowPressStartsTheRepeatWithoutAStepYet) {
  rig.Down(195);
  ASSERT_NE(bar.mclsTimer(), nullptr);
  EXPECT_EQ(bar.mclsTimer()->Interval(), 10);
  EXPECT_TRUE(bar.mclsTimer()->Enabled());
  EXPECT_EQ(bar.Value(), 0);
  rig.Up(195);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kSecondArrow);  // stays hot
}

// After the jump the thumb sits at 92, so the grip offset is 100 − 92 = 8. That is why the move to
// 100 keeps 50, and why the move to 115 subtracts 8.
TEST_P(EngineTest, ShiftClickCentresTheThumbAndTheFollowingMoveDoesNotJump) {
  rig.Down(100, MK_LBUTTON | MK_SHIFT);
  // 100 - 15 \ 2 = 93 -> (93 - 17) / 151 x 100 = 50.3
  EXPECT_EQ(bar.Value(), 50);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kThumb);
  EXPECT_EQ(bar.ThumbStart(), 92);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
  rig.Move(100);
  EXPECT_EQ(bar.Value(), 50);
  rig.Move(115);
  // (115 - 8 - 17) / 151 x 100 = 59.6
  EXPECT_EQ(rig.events, (Events{Rig::Changed(50), Rig::Scrolled(60)}));
}

// Pressing at 20 grips the thumb 3 px in. After release, SetValue(10) still raises Scroll. The key
// step 10 → 11 (default SmallChange 1) raises Change, and so does the later SetValue(30).
TEST_P(EngineTest, AfterADragValueAssignmentsRaiseScrollUntilAKeyPress) {
  rig.Down(20);  // on the thumb at 17..32
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kThumb);
  rig.Move(50);
  rig.Up(50);
  bar.SetValue(10);
  bar.KeyDown(VK_DOWN, 0);
  bar.SetValue(30);
  // (50 - 3 - 17) / 151 x 100 = 19.9
  EXPECT_EQ(rig.events, (Events{Rig::Scrolled(20), Rig::Scrolled(10), Rig::Changed(11),
                                Rig::Changed(30)}));
}

// The value 50 puts the thumb at 92..107, under the press at 95. Drags far past either end clamp
// to Min and Max.
TEST_P(EngineTest, DraggingPastTheStartGivesMin) {
  bar.SetValue(50);
  rig.Down(95);
  rig.Move(-40);
  EXPECT_EQ(bar.Value(), 0);
  rig.Move(400);
  EXPECT_EQ(bar.Value(), 100);
}

// With Max 0, the thumb fills the 166 px track, so pressing it grips it but moves do nothing. With
// LargeChange 10^9, 10^9/(10^9 + 100) × 166 also rounds to 166. Neither SetMax nor the drags raise
// events.
TEST_P(EngineTest, ThumbFillingTheTrackCannotBeDragged) {
  bar.SetMax(0);
  bar.DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts);
  rig.events.clear();
  rig.Down(100);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kThumb);
  rig.Move(150);
  rig.Move(20);
  EXPECT_EQ(bar.Value(), 0);

  bar.SetMax(100);
  bar.SetLargeChange(1000000000);
  bar.DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts);
  EXPECT_EQ(bar.ThumbLength(), 166);
  rig.Move(180);
  EXPECT_EQ(bar.Value(), 0);
  EXPECT_TRUE(rig.events.empty());
}

// Re-entering over the thumb at 25 with the button held grips it 25 − 17 = 8 px in, so the grip
// comes from the re-entry point.
TEST_P(EngineTest, ReenteringOverTheThumbWithTheButtonHeldDragsWithoutATimer) {
  rig.Down(150);  // track after the thumb
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kTrackAfter);
  EXPECT_NE(bar.mclsTimer(), nullptr);
  // An across position of 100 lies beyond the 16 px thickness, so this point is off the bar.
  bar.MouseMove(1, rig.X(150, 100), rig.Y(150, 100));  // off the bar: left
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kNone);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
  rig.Move(25);  // back, over the thumb
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kThumb);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
  rig.Move(33);  // (33 - 8 - 17) / 151 x 100 = 5.3
  EXPECT_EQ(rig.events, Events{Rig::Scrolled(5)});
}

// Returning onto the bar takes two moves. The first releases the held arrow, and the second makes
// the part under the pointer current and restarts its repeat.
TEST_P(EngineTest, LeavingAHeldPartOnTheBarStopsItsRepeatAndReenteringResumesIt) {
  rig.Down(5);
  rig.Up(5);
  bar.SetValue(50);
  rig.Down(195);
  rig.Move(150);  // onto the track: the arrow is let go
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kNone);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
  rig.Move(150);  // the track takes over
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kTrackAfter);
  EXPECT_NE(bar.mclsTimer(), nullptr);
}

// A button value of 0 means hover. CurrentPart follows the pointer over arrow, track and thumb,
// and MouseLeave resets it to kNone.
TEST_P(EngineTest, HoverMakesArrowsAndThumbHotButNotTheTrack) {
  rig.Move(5, 0);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kFirstArrow);
  rig.Move(100, 0);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kTrackAfter);
  rig.Move(20, 0);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kThumb);
  bar.MouseLeave();
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kNone);
}

// While disabled, neither the press nor the hover sets a part or starts a timer.
TEST_P(EngineTest, InputWhileDisabledIsIgnored) {
  bar.SetEnabled(false);
  rig.Down(195);
  rig.Move(100, 0);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kNone);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
}

// The first press lies across 100, off the bar. The second uses the right button with button
// number 2.
TEST_P(EngineTest, PressOutsideTheBarOrWithAnotherButtonIsIgnored) {
  bar.MouseDown(1, rig.X(195, 100), rig.Y(195, 100), MK_LBUTTON);
  bar.MouseDown(2, rig.X(195), rig.Y(195), MK_RBUTTON);
  EXPECT_EQ(bar.CurrentPart(), ScrollBarEngine::kNone);
  EXPECT_EQ(bar.mclsTimer(), nullptr);
}

// For a 300 × 200 area with −2, −2, the vertical bar is SM_CXVSCROLL wide and sits 2 px in from
// the right, top and bottom. The horizontal bar with −1, 1 sits 1 px in from the left, right and
// bottom.
TEST(ScrollBarPlacementTest, SystemMetricsPlaceTheBarAgainstTheFarEdge) {
  VSBar vertical;
  vertical.SetClientRect(300, 200, -2, -2);
  const int thick = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(vertical.GetWidth(), thick);
  EXPECT_EQ(vertical.ArrowLength(), GetSystemMetrics(SM_CYVSCROLL));
  const RECT v = vertical.BarRect();
  EXPECT_EQ(v.left, 298 - thick);
  EXPECT_EQ(v.top, 2);
  EXPECT_EQ(v.right, 298);
  EXPECT_EQ(v.bottom, 198);

  HSBar horizontal;
  horizontal.SetClientRect(300, 200, -1, 1);
  const int high = GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_EQ(horizontal.ArrowLength(), GetSystemMetrics(SM_CXHSCROLL));
  EXPECT_EQ(horizontal.GetHeight(), high);
  const RECT h = horizontal.BarRect();
  EXPECT_EQ(h.left, 1);
  EXPECT_EQ(h.top, 199 - high);
  EXPECT_EQ(h.right, 299);
  EXPECT_EQ(h.bottom, 199);
}

// A skin with 17 px long and 16 px thick cells sets the arrow length and thickness. Removing the
// skin gives 0 for both.
TEST(ScrollBarPlacementTest, SkinCellsGiveThicknessAndArrowLength) {
  const Skin vertical(Axis::Vertical, 17, 16);
  VSBar v;
  v.SetSkinHandle(vertical.get());
  EXPECT_EQ(v.GetWidth(), 16);
  EXPECT_EQ(v.ArrowLength(), 17);
  v.SetSkinHandle(nullptr);
  EXPECT_EQ(v.GetWidth(), 0);
  EXPECT_EQ(v.ArrowLength(), 0);

  const Skin horizontal(Axis::Horizontal, 17, 16);
  HSBar h;
  h.SetSkinHandle(horizontal.get());
  EXPECT_EQ(h.ArrowLength(), 17);
  h.SetClientRect(0, 0, 100, 16);
  EXPECT_EQ(h.GetHeight(), 16);
  h.SetTheme(true);
  EXPECT_TRUE(h.Theme());
}

// A new engine has no window, is disabled, has no skin, value 0, Max 100, LargeChange 10, width 0,
// and theme off.
TEST(ScrollBarDefaultsTest, NewEngineHasThePublishedDefaults) {
  VSBar bar;
  EXPECT_EQ(bar.hwnd(), nullptr);
  EXPECT_FALSE(bar.Enabled());
  EXPECT_EQ(bar.SkinHandle(), nullptr);
  EXPECT_EQ(bar.Value(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.LargeChange(), 10);
  EXPECT_EQ(bar.GetWidth(), 0);
  EXPECT_FALSE(HSBar().Theme());
}

}  // namespace
}  // namespace albrix
