#pragma once
// A control that handles the raw messages of its own window. Subclass() stores the object in
// the window's user data and installs SubclassProc, which hands every message to WindowProc;
// WindowProc ends by passing what it does not consume to CallPrevious.
// The subclass comes off at Unsubclass(), on WM_NCDESTROY and when the object goes.
#include <windows.h>

namespace albrix {

class SubclassTarget {
 public:
  // A counted reference to a target, held while one of its messages is handled.
  class Ref {
   public:
    explicit Ref(SubclassTarget* target) noexcept;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref();
    explicit operator bool() const { return target_ != nullptr; }
    SubclassTarget* operator->() const { return target_; }

   private:
    SubclassTarget* target_;
  };

  SubclassTarget(const SubclassTarget&) = delete;
  SubclassTarget& operator=(const SubclassTarget&) = delete;

  // Routes the window's messages to WindowProc (user data first, then the procedure).
  // False when the window refused; a window already subclassed is released first.
  bool Subclass(HWND window);
  // Puts the previous procedure back and clears the user data; nothing when not subclassed.
  void Unsubclass();
  HWND SubclassedWindow() const { return window_; }

  // The control's own message handler.
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  SubclassTarget() = default;
  ~SubclassTarget();

  // The procedure the window had before (DefWindowProcA when none is kept).
  LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

  // Counting of the object's lifetime: a COM control forwards to AddRef and Release.
  virtual void RetainTarget() noexcept = 0;
  virtual void ReleaseTarget() noexcept = 0;

 private:
  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
};

}  // namespace albrix
