#include "PageScroll.h"

#include <algorithm>

namespace albrix {

long PageScroll::PageStep(long clientHeight) { return std::max(kLine, clientHeight - kLine); }

long PageScroll::AfterKey(WPARAM key, long top, long clientHeight, long scrollHeight) {
  switch (key) {
    case VK_UP:
      return top - kLine;
    case VK_DOWN:
      return top + kLine;
    case VK_PRIOR:
      return top - PageStep(clientHeight);
    case VK_NEXT:
      return top + PageStep(clientHeight);
    case VK_HOME:
      return 0;
    case VK_END:
      return scrollHeight;
    default:
      return top;
  }
}

long PageScroll::AfterWheel(int delta, long top, long clientHeight) {
  if ((delta > 0) != (unspent_ > 0)) unspent_ = 0;  // a turn the other way starts afresh
  unspent_ += delta;
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) {
    const int pages = unspent_ / WHEEL_DELTA;
    unspent_ -= pages * WHEEL_DELTA;
    return top - pages * PageStep(clientHeight);
  }
  if (lines == 0) return top;
  // Whole lines of the delta so far; what is left over waits for the next message.
  const int moved = unspent_ * static_cast<int>(lines) / WHEEL_DELTA;
  unspent_ -= moved * WHEEL_DELTA / static_cast<int>(lines);
  return top - moved * kLine;
}

}  // namespace albrix
