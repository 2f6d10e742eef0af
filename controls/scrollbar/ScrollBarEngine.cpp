/*
 * Holds the value range, the input handling and the layout arithmetic of a windowless scroll bar.
 * The track and thumb positions are recomputed only while drawing: DrawControl calls ComputeTrack
 * and DrawThumb calls ComputeThumb. Hit tests and drag conversion therefore use the layout of the
 * last drawing. A press on an arrow or the track sets step_ and starts an XTimer, and each tick
 * adds step_ through CheckedSum and SetValue. A thumb press records dragOffset_, and MouseMove
 * turns each pointer position back into a value. SetValue clamps the value and raises Change, or
 * Scroll while dragging_ is set, and MouseUp and MouseLeave end the repeat.
 */
#include "ScrollBarEngine.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "ComRef.h"
#include "OverflowError.h"
#include "PublicFunction.h"
#include "ThemeAPI.h"

namespace albrix {
namespace {

constexpr long kFirstRepeatInterval = 10;
constexpr long kRepeatPause = 500;
constexpr long kRepeatInterval = 10;
constexpr long kShiftOnly = 1;
constexpr long kLeftButtonWithShift = MK_LBUTTON | MK_SHIFT;

// Whole pixels and values: nearest, ties to even (the default rounding mode). A Value left
// far outside its range by the owner puts the thumb far off the bar; held within a bound
// that later pixel sums cannot overflow.
long RoundEven(double value) {
  // The bound is 2^30, so that adding two clamped results still fits in a 32-bit long.
  constexpr double kBound = 1 << 30;
  // nearbyint follows the current rounding mode, so 2.5 becomes 2 and 3.5 becomes 4. NaN is not
  // clamped by fmin or fmax when the bound is the other operand.
  return static_cast<long>(std::nearbyint(std::fmax(-kBound, std::fmin(kBound, value))));
}

// a + b, or OverflowError when it leaves the 32-bit range.
long CheckedSum(long a, long long b) {
  const long long sum = static_cast<long long>(a) + b;
  // The sum is checked in 64 bits and throws before anything is stored, so the caller's value
  // stays as it was.
  if (sum < LONG_MIN || sum > LONG_MAX) throw OverflowError();
  return static_cast<long>(sum);
}

}  // namespace

ScrollBarEngine::ScrollBarEngine(Axis axis) : axis_(axis) {}

// A repeat still pending at destruction is disabled, so its tick never runs against a destroyed
// engine.
ScrollBarEngine::~ScrollBarEngine() { StopRepeat(); }

void ScrollBarEngine::SetSkinHandle(HBITMAP skin) {
  skin_ = skin;
  const SIZE cell = GetCellSize(skin, 4, 4);  // 0 x 0 for no skin
  const bool vertical = axis_ == Axis::Vertical;
  // On a vertical bar a skin cell's width is the bar thickness and its height is the arrow length.
  // The horizontal bar swaps the two.
  thickness_ = vertical ? cell.cx : cell.cy;
  arrow_ = vertical ? cell.cy : cell.cx;
}

void ScrollBarEngine::SetValue(long value) {
  // An out-of-range value is clamped and always redrawn and raised. The early return for an
  // unchanged value applies only to values already in range.
  if (value < min_)
    value = min_;
  else if (value > max_)
    value = max_;
  else if (value == value_)
    return;
  value_ = value;
  // When the thumb is the held part it stays drawn as pressed while the value moves under it.
  if (enabled_ && repaint_) DrawControl(current_ == kThumb ? kPressed : kNormal, kThumb);
  Raise();
}

void ScrollBarEngine::Raise() {
  // A copy: the handler may replace the event while it runs.
  const std::function<void(long&)> handler = dragging_ ? Scroll : Change;
  if (handler) handler(value_);
}

void ScrollBarEngine::RedrawAll() {
  if (enabled_ && repaint_) DrawControl(kNormal, kAllParts);
}

void ScrollBarEngine::SetSmallChange(long change) {
  smallChange_ = change;
  RedrawAll();
}

void ScrollBarEngine::SetMin(long min) {
  min_ = min;
  RedrawAll();
}

void ScrollBarEngine::SetMax(long max) {
  max_ = max;
  RedrawAll();
}

void ScrollBarEngine::SetLargeChange(long change) {
  largeChange_ = change;
  RedrawAll();
}

void ScrollBarEngine::SetClientRect(long left, long top, long right, long bottom) {
  // Skin mode stores the rectangle exactly as given, and thickness and arrow length stay as set
  // from the skin.
  if (right + bottom > 0) {
    bar_ = RECT{left, top, right, bottom};
    return;
  }
  // The visual-style handle is dropped when styles are off. Otherwise it is opened only when none
  // is held, so ThemeChanged followed by this call reopens it.
  if (!ThemeAPI::ThemeEnabled())
    theme_.reset();
  else if (!theme_)
    theme_.reset(ThemeAPI::OpenThemeData(nullptr, L"SCROLLBAR"));
  const long width = left;
  const long height = top;
  const long insetX = std::labs(right);
  const long insetY = std::labs(bottom);
  if (axis_ == Axis::Vertical) {
    thickness_ = GetSystemMetrics(SM_CXVSCROLL);
    arrow_ = GetSystemMetrics(SM_CYVSCROLL);
    // For example, with client size 300 by 200, no insets and a 17-pixel metric, the vertical bar
    // is {283, 0, 300, 200}.
    bar_ = RECT{width - insetX - thickness_, insetY, width - insetX, height - insetY};
  } else {
    thickness_ = GetSystemMetrics(SM_CYHSCROLL);
    arrow_ = GetSystemMetrics(SM_CXHSCROLL);
    bar_ = RECT{insetX, height - insetY - thickness_, width - insetX, height - insetY};
  }
}

long ScrollBarEngine::BarLength() const {
  return axis_ == Axis::Vertical ? bar_.bottom - bar_.top : bar_.right - bar_.left;
}

long ScrollBarEngine::Along(long x, long y) const {
  return axis_ == Axis::Vertical ? y - bar_.top : x - bar_.left;
}

bool ScrollBarEngine::InBar(long x, long y) const {
  return x >= bar_.left && x < bar_.right && y >= bar_.top && y < bar_.bottom;
}

void ScrollBarEngine::ComputeTrack() {
  // fold_ extends the track into each arrow. With an arrow of 17, no fold and a bar 200 long, the
  // track runs from 17 to 183.
  trackStart_ = arrow_ - fold_;
  trackEnd_ = BarLength() - arrow_ + fold_;
}

void ScrollBarEngine::ComputeThumb() {
  const double room = static_cast<double>(BarLength()) - 2.0 * arrow_;
  const double range = static_cast<double>(max_) - min_;
  const double large = largeChange_;
  // An empty range (possible from saved data) gives a thumb that fills the track.
  double length = room;
  if (range > 0) {
    // The thumb takes large/(large + range) of the room between the arrows. With room 166, range
    // 100 and LargeChange 10, that is 166·10/110 ≈ 15.09, which rounds to 15.
    length = max_ < largeChange_ ? (1.0 - range / (range + large)) * room
                                 : large / (large + range) * room;
    if (!std::isfinite(length)) length = room;
  }
  thumbLength_ = RoundEven(length);
  // The thumb is never shorter than its two end caps, which is 6 pixels with the default copy size
  // of 3.
  if (thumbLength_ < 2 * barCopySize_) thumbLength_ = 2 * barCopySize_;
  const double share = range > 0 ? (static_cast<double>(value_) - min_) / range : 0.0;
  // Continuing the example with Value 50: 0.5·(166 − 15) + 17 = 92.5, which rounds to 92, so the
  // thumb spans 92 to 107.
  thumbStart_ = RoundEven(share * (room - thumbLength_) + arrow_);
  thumbEnd_ = thumbStart_ + thumbLength_;
}

long ScrollBarEngine::HitTest(long position) const {
  // Both track ends and both thumb ends count as inside their part. In the example, 10 is the
  // first arrow, 50 is the track before, 100 is the thumb and 150 is the track after.
  if (position < trackStart_) return kFirstArrow;
  if (position > trackEnd_) return kSecondArrow;
  if (position >= thumbStart_ && position <= thumbEnd_) return kThumb;
  return position < thumbStart_ ? kTrackBefore : kTrackAfter;
}

long ScrollBarEngine::PositionToValue(long thumbStart) const {
  // The room is the track length less the thumb. In the example that is 166 − 15 = 151.
  const double room = static_cast<double>(trackEnd_) - trackStart_ - thumbLength_;
  // A thumb that fills the track, or an empty range, has nowhere to go.
  if (room <= 0 || max_ <= min_) return value_;
  if (thumbStart < trackStart_) return min_;
  if (thumbStart + thumbLength_ > trackEnd_) return max_;
  const double range = static_cast<double>(max_) - min_;
  // A thumb start of 92 gives 0 + (92 − 17)/151·100 ≈ 49.7, which rounds to 50.
  return RoundEven(min_ + (static_cast<double>(thumbStart) - trackStart_) / room * range);
}

void ScrollBarEngine::KeyDown(short keyCode, short shift) {
  // Shift alone turns the arrow keys into large steps, while Page Up and Page Down always use the
  // large step.
  const long step = shift == kShiftOnly ? largeChange_ : smallChange_;
  dragging_ = false;
  switch (keyCode) {
    case VK_LEFT:
    case VK_UP:
      // The step is taken only away from the bound it moves toward, and SetValue clamps any
      // overshoot. Stepping from near LONG_MIN or LONG_MAX throws OverflowError instead of
      // wrapping.
      if (value_ > min_) SetValue(CheckedSum(value_, -static_cast<long long>(step)));
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (value_ < max_) SetValue(CheckedSum(value_, step));
      break;
    case VK_PRIOR:
      if (value_ > min_) SetValue(CheckedSum(value_, -static_cast<long long>(largeChange_)));
      break;
    case VK_NEXT:
      if (value_ < max_) SetValue(CheckedSum(value_, largeChange_));
      break;
    case VK_HOME:
      if (value_ > min_) SetValue(min_);
      break;
    case VK_END:
      if (value_ < max_) SetValue(max_);
      break;
    default:
      break;
  }
}

void ScrollBarEngine::MouseDown(long button, long x, long y, long keys) {
  // Only button 1 inside the bar rectangle of an enabled bar starts a press.
  if (!enabled_ || !InBar(x, y) || button != 1) return;
  const long position = Along(x, y);
  lastPosition_ = position;
  current_ = HitTest(position);
  DrawControl(kPressed, current_);
  if (current_ == kThumb) {
    // The pointer's distance from the thumb start is kept, so the thumb does not jump to the
    // pointer when the drag begins.
    dragOffset_ = position - thumbStart_;
  } else if ((current_ == kTrackBefore || current_ == kTrackAfter) &&
             keys == kLeftButtonWithShift) {
    // Jump: centre the thumb on the pointer and go on as a thumb drag.
    SetValue(PositionToValue(position - thumbLength_ / 2));
    GrabThumb(position);
  } else {
    // This covers the arrows, and the track without the exact Shift+left key state, for example
    // when Ctrl is also held.
    ScrollStep();
  }
}

void ScrollBarEngine::GrabThumb(long position) {
  current_ = kThumb;
  dragOffset_ = position - thumbStart_;
  DrawControl(kPressed, kThumb);
}

void ScrollBarEngine::ScrollStep() {
  switch (current_) {
    case kFirstArrow:
      if (value_ == min_) return;
      // The negative step goes through CheckedSum, so a SmallChange of LONG_MIN, whose negation
      // does not fit in a long, throws instead of wrapping.
      step_ = CheckedSum(0, -static_cast<long long>(smallChange_));
      break;
    case kSecondArrow:
      if (value_ == max_) return;
      step_ = smallChange_;
      break;
    case kTrackBefore:
      if (value_ == min_) return;
      step_ = CheckedSum(0, -static_cast<long long>(largeChange_));
      break;
    case kTrackAfter:
      if (value_ == max_) return;
      step_ = largeChange_;
      break;
    case kThumb:
      // Re-entered with the button held over the thumb: a drag, nothing to repeat.
      dragOffset_ = lastPosition_ - thumbStart_;
      return;
    default:
      return;
  }
  // Repeated steps are not a drag, so they raise Change.
  dragging_ = false;
  // The first step happens on the first timer tick, not during this call.
  StartRepeat();
}

void ScrollBarEngine::StartRepeat() {
  // Any earlier timer is stopped first, so at most one repeat is ever running.
  StopRepeat();
  repeatStarted_ = false;
  timer_ = XTimer::Create();
  timer_->Tick = [this] {
    // The owner's COM object is counted for the whole tick, because a Change handler may drop the
    // host's last other reference.
    const ComRef<IUnknown> keep(owner_);
    OnTick();
  };
  // The first tick comes almost at once. OnTick then sets the pause before the fast repeat begins.
  timer_->SetInterval(kFirstRepeatInterval);
  timer_->SetEnabled(true);
}

void ScrollBarEngine::StopRepeat() {
  if (!timer_) return;
  // timer_ is cleared before the timer is disabled. OnTick relies on that to notice that a handler
  // ended the press.
  const std::shared_ptr<XTimer> timer = std::move(timer_);
  timer->SetEnabled(false);
}

void ScrollBarEngine::OnTick() {
  SetValue(CheckedSum(value_, step_));
  // The Change handler may have ended the press.
  if (!timer_) return;
  // lastPosition_ follows the pointer through MouseMove, so the repeat stops once the thumb has
  // reached the pointer.
  if (lastPosition_ >= thumbStart_ && lastPosition_ <= thumbEnd_) {
    // A held track press that reached the pointer turns into a thumb drag.
    StopRepeat();
    GrabThumb(lastPosition_);
    return;
  }
  if (value_ >= max_ || value_ <= min_) {
    StopRepeat();
    return;
  }
  // The first tick sets the 500-millisecond pause, and every later tick sets the 10-millisecond
  // repeat.
  timer_->SetInterval(repeatStarted_ ? kRepeatInterval : kRepeatPause);
  repeatStarted_ = true;
}

void ScrollBarEngine::MouseMove(long button, long x, long y) {
  if (!enabled_) return;
  const long position = Along(x, y);
  lastPosition_ = position;
  // With no button held, only the hover look changes. Arrows and thumb become hot, and track parts
  // have no hot look.
  if (button == 0) {
    if (!InBar(x, y)) return;
    const long part = HitTest(position);
    if (part == current_) return;
    if (current_ <= kThumb) DrawControl(kNormal, current_);
    if (part <= kThumb) DrawControl(kHot, part);
    current_ = part;
  } else if (button == 1) {
    if (current_ == kThumb) {
      // A thumb drag keeps following the pointer even outside the bar, and it raises Scroll
      // instead of Change.
      dragging_ = true;
      SetValue(PositionToValue(position - dragOffset_));
    } else if (!InBar(x, y)) {
      if (current_ != kNone) MouseLeave();
    } else if (current_ != kNone) {
      if (HitTest(position) == current_) return;
      // Leaving the held part while still on the bar stops the repeat. The part becomes kNone, so
      // coming back resumes through the last branch.
      StopRepeat();
      DrawControl(kNormal, current_);
      current_ = kNone;
    } else {
      // Back on the bar with the button held: resume the repeat of the part now under it.
      current_ = HitTest(position);
      DrawControl(kPressed, current_);
      ScrollStep();
    }
  }
}

void ScrollBarEngine::MouseUp(long x, long y) {
  if (!enabled_) return;
  if (InBar(x, y)) {
    if (current_ == kFirstArrow || current_ == kSecondArrow || current_ == kThumb) {
      DrawControl(kHot, current_);
    } else if (current_ == kTrackBefore || current_ == kTrackAfter) {
      // A finished track press also clears the part, and redrawing the thumb repaints the track
      // beneath it in its unpressed look.
      current_ = kNone;
      DrawControl(kNormal, kThumb);
    }
  }
  // Releasing anywhere, inside or outside the bar, ends any repeat.
  StopRepeat();
}

void ScrollBarEngine::MouseLeave() {
  StopRepeat();
  current_ = kNone;
  DrawControl(enabled_ ? kNormal : kDisabled, kAllParts);
}

}  // namespace albrix
