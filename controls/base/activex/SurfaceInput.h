#pragma once
// The input events of a control's surface, made from its window's messages the way a
// host's own controls raise them: key down, press and up; mouse down, move and up (button,
// shift state and x, y in pixels; KeyPress carries the character's code in the system code
// page, a double-byte character as one 16-bit value with the lead byte high); Click when the left button goes up inside the window
// after it went down inside (the mouse is captured meanwhile); DblClick on the second
// press of a double click, which is followed by no Click. Arguments pass by reference, so
// a control may hand them to its host's event handlers.
#include <windows.h>

#include "KeyAsciiReader.h"

namespace albrix {

class SurfaceEvents {
 public:
  virtual void SurfaceKeyDown(short& /*keyCode*/, short& /*shift*/) {}
  virtual void SurfaceKeyPress(short& /*keyAscii*/) {}
  virtual void SurfaceKeyUp(short& /*keyCode*/, short& /*shift*/) {}
  virtual void SurfaceMouseDown(short& /*button*/, short& /*shift*/, float& /*x*/, float& /*y*/) {}
  virtual void SurfaceMouseMove(short& /*button*/, short& /*shift*/, float& /*x*/, float& /*y*/) {}
  virtual void SurfaceMouseUp(short& /*button*/, short& /*shift*/, float& /*x*/, float& /*y*/) {}
  virtual void SurfaceClick() {}
  virtual void SurfaceDblClick() {}

 protected:
  SurfaceEvents() = default;
  ~SurfaceEvents() = default;
};

class SurfaceInput {
 public:
  explicit SurfaceInput(SurfaceEvents& events) : events_(events) {}
  SurfaceInput(const SurfaceInput&) = delete;
  SurfaceInput& operator=(const SurfaceInput&) = delete;

  // Raises the events of one message of the window (nothing for other messages).
  void Relay(HWND window, UINT message, WPARAM wp, LPARAM lp);

 private:
  void Down(HWND window, short button, WPARAM wp, LPARAM lp);
  void Up(HWND window, short button, WPARAM wp, LPARAM lp);

  SurfaceEvents& events_;
  bool clicking_ = false;  // the left button went down inside; a release inside clicks
  KeyAsciiReader keyAscii_;
};

}  // namespace albrix
