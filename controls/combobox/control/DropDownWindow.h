#pragma once
// The combo box's drop-down list window: a top-most tool window that never takes the
// activation, owned by the combo box's top-level window, with a back buffer in the combo
// box's font that the owner draws into and that shows when the window is refreshed. Its
// mouse input goes to the owner (which holds the capture for it while the list is open).
// The window exists as long as the object.
#include <windows.h>

#include "GdiObject.h"

namespace albrix {

class DropDownWindow {
 public:
  // The mouse of the list window, in its client pixels. The owner may destroy the window
  // object inside any of these calls.
  class Owner {
   public:
    virtual void ListMouseDown(short button, long x, long y, long keys) = 0;
    virtual void ListMouseMove(short button, long x, long y) = 0;
    // click: the left button went down and came up inside the window.
    virtual void ListMouseUp(short button, long x, long y, bool click) = 0;

   protected:
    ~Owner() = default;
  };

  // A hidden list window of the given size; Window() is null when the platform refused it.
  DropDownWindow(Owner& owner, HWND ownerWindow, HFONT font, SIZE size);
  DropDownWindow(const DropDownWindow&) = delete;
  DropDownWindow& operator=(const DropDownWindow&) = delete;
  ~DropDownWindow();

  HWND Window() const { return window_; }
  SIZE Size() const { return size_; }
  // The back buffer, with the font selected and a transparent text background.
  HDC Image() const { return image_; }
  // Shows the window top-most at (x, y) in screen pixels without activating it.
  void Show(long x, long y);
  // Shows the back buffer now.
  void Refresh();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT message, WPARAM wp, LPARAM lp);
  void Paint();

  Owner& owner_;
  SIZE size_;
  HWND window_ = nullptr;
  HDC image_ = nullptr;
  GdiObject<HBITMAP> bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  bool clicking_ = false;  // the left button went down inside
};

}  // namespace albrix
