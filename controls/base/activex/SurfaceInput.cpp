/*
 * Turns one window message at a time into SurfaceEvents calls. Keys go straight through with the
 * current shift state, and WM_CHAR goes through keyAscii_, which may raise nothing for a message.
 * Mouse presses and releases go through Down and Up, which take and drop the mouse capture.
 * clicking_ carries a left press over to its release, so Click needs a press and a release both
 * inside the window with no capture lost in between.
 */
#include "SurfaceInput.h"

#include <windowsx.h>

#include "KeyState.h"

namespace albrix {

namespace {
// Bit values of the button argument: left 1, right 2, middle 4.
constexpr short kLeft = 1, kRight = 2, kMiddle = 4;

// The point is in client coordinates, so it counts as inside when it lies in the client rectangle;
// while the capture is held it may lie outside, even at negative values.
bool Inside(HWND window, LPARAM lp) {
  RECT client;
  GetClientRect(window, &client);
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  return PtInRect(&client, p) != FALSE;
}
}  // namespace

void SurfaceInput::Relay(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_KEYDOWN: {
      short code = static_cast<short>(wp), shift = ShiftState();
      events_.SurfaceKeyDown(code, shift);
      break;
    }
    case WM_CHAR: {
      short ascii = 0;
      // When Read returns false, no KeyPress is raised for this message.
      if (keyAscii_.Read(window, wp, &ascii)) events_.SurfaceKeyPress(ascii);
      break;
    }
    case WM_KEYUP: {
      short code = static_cast<short>(wp), shift = ShiftState();
      events_.SurfaceKeyUp(code, shift);
      break;
    }
    case WM_LBUTTONDOWN:
      clicking_ = true;
      Down(window, kLeft, wp, lp);
      break;
    case WM_LBUTTONDBLCLK:
      // The first press of the pair has clicked already; this one is the double click.
      clicking_ = false;
      SetCapture(window);
      events_.SurfaceDblClick();
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      Down(window, kRight, wp, lp);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      Down(window, kMiddle, wp, lp);
      break;
    case WM_MOUSEMOVE: {
      short button = MouseButtons(wp), shift = ShiftState();
      float x = float(GET_X_LPARAM(lp)), y = float(GET_Y_LPARAM(lp));
      events_.SurfaceMouseMove(button, shift, x, y);
      break;
    }
    case WM_LBUTTONUP: {
      const bool click = clicking_ && Inside(window, lp);
      clicking_ = false;
      Up(window, kLeft, wp, lp);
      if (click) events_.SurfaceClick();
      break;
    }
    case WM_RBUTTONUP:
      Up(window, kRight, wp, lp);
      break;
    case WM_MBUTTONUP:
      Up(window, kMiddle, wp, lp);
      break;
    case WM_CAPTURECHANGED:
      // Another window taking the capture ends the pending click, so the later release raises no
      // Click.
      if (reinterpret_cast<HWND>(lp) != window) clicking_ = false;
      break;
    default:
      break;
  }
}

void SurfaceInput::Down(HWND window, short button, WPARAM, LPARAM lp) {
  // Capturing keeps the moves and the release coming after the pointer leaves the window.
  if (GetCapture() != window) SetCapture(window);
  short shift = ShiftState();
  float x = float(GET_X_LPARAM(lp)), y = float(GET_Y_LPARAM(lp));
  events_.SurfaceMouseDown(button, shift, x, y);
}

void SurfaceInput::Up(HWND window, short button, WPARAM wp, LPARAM lp) {
  // The capture goes with the last button released.
  if (!(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == window) ReleaseCapture();
  short shift = ShiftState();
  float x = float(GET_X_LPARAM(lp)), y = float(GET_Y_LPARAM(lp));
  events_.SurfaceMouseUp(button, shift, x, y);
}

}  // namespace albrix
