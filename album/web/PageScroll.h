#pragma once
// Where the user's keys and wheel take a page: its new scroll offset from the old one. An
// arrow moves a line, Page Up/Down a pane's height less a line (so a line of the last view
// stays in sight), Home and End to the ends; a wheel notch moves the platform's number of
// wheel lines (a page when it says so), and parts of notches add up.
#include <windows.h>

namespace albrix {

class PageScroll {
 public:
  static constexpr long kLine = 20;  // pixels, about a line of the pages' usual text

  // The offset after the key; the old one for a key that does not scroll. Not clamped.
  static long AfterKey(WPARAM key, long top, long clientHeight, long scrollHeight);
  // The offset after a wheel message of `delta` (120 a notch, forward scrolls up). Not clamped.
  long AfterWheel(int delta, long top, long clientHeight);

 private:
  static long PageStep(long clientHeight);

  int unspent_ = 0;  // wheel delta not yet worth a line, in the direction it came
};

}  // namespace albrix
