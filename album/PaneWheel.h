#pragma once
// The wheel of a window with HTML panes goes to the pane under the pointer, whichever of the
// window's windows has the focus: a wheel message on its way to any of them is readdressed,
// before it is dispatched, to the shown pane whose area (the pane, or the panel around it with
// the pane's scroll bar) holds the pointer. Wheel messages over none of the panes, and those
// of other windows, go where they were going.
#include <windows.h>

#include <vector>

namespace albrix {

class PaneWheel {
 public:
  struct Pane {
    HWND area;
    HWND pane;
  };

  PaneWheel() = default;
  PaneWheel(const PaneWheel&) = delete;
  PaneWheel& operator=(const PaneWheel&) = delete;
  ~PaneWheel() { Stop(); }

  // Watches the wheel messages of `window` and the windows in it for these panes; replaces
  // an earlier watch of this object.
  void Watch(HWND window, std::vector<Pane> panes);
  void Stop();

 private:
  static LRESULT CALLBACK OnMessage(int code, WPARAM wp, LPARAM lp);
  // The pane that takes a wheel message at this screen point for `target`, or null.
  HWND PaneFor(HWND target, POINT at) const;

  HWND window_ = nullptr;
  std::vector<Pane> panes_;
};

}  // namespace albrix
