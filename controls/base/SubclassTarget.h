#pragma once
// A control that handles the raw messages of its own window. Subclass() stores the object in
// the window's user data and adds SubclassProc to the window's chain of subclass procedures
// (the platform's, so subclassers come and go in any order without cutting each other off),
// and SubclassProc hands every message to SubclassHandler, which ends by passing what it does
// not consume to CallPrevious.
// The subclass comes off at Unsubclass(), on WM_NCDESTROY and when the object goes. The
// window's last message (WM_NCDESTROY) always goes on down the chain to the window's own
// procedure, whatever SubclassHandler does with it, and the subclass leaves with the window.
#include <windows.h>
#include <commctrl.h>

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

  // Routes the window's messages to SubclassHandler (user data first, then the procedure).
  // False when the window refused (gone, of another thread, or a target's already); a window
  // already subclassed by this target is released first.
  bool Subclass(HWND window);
  // Takes SubclassProc out of the chain and clears the user data; nothing when not subclassed.
  void Unsubclass();
  // For a window about to be destroyed: the handler gets no more messages, and SubclassProc
  // passes them on until it leaves the chain with the window (so it leaves no library pinned
  // under a procedure set above it).
  void LeaveWithWindow();
  HWND SubclassedWindow() const { return window_; }

  // The subclass handler: the control's own handling of its window's messages, ahead of
  // the window's own procedure.
  virtual LRESULT SubclassHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  SubclassTarget() = default;
  ~SubclassTarget();

  // The next procedure of the chain, down to the window's own, in the character set the
  // window has: only from inside SubclassHandler, also after Unsubclass there.
  LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Counting of the object's lifetime: a COM control forwards to AddRef and Release.
  virtual void RetainTarget() noexcept = 0;
  virtual void ReleaseTarget() noexcept = 0;

 private:
  friend LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  // The window's last message: SubclassHandler's, then the rest of the chain's unless the handler
  // passed it on; the subclass leaves with the window.
  LRESULT EndOfWindow(HWND window, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  bool ending_ = false;       // inside the window's last message
  bool endPassedOn_ = false;  // SubclassHandler passed the last message on
};

// Whether the window exists and belongs to the calling thread: the only windows whose
// messages a subclass of this thread may take.
bool IsThreadWindow(HWND window);

// Takes a procedure out of the chain of subclass procedures of a living window. Under a
// subclasser that replaced the window's procedure itself (above the chain) the platform would
// put the window's own procedure back over it when the chain empties: there the procedure
// stays in the chain instead, and must pass every message on until WM_NCDESTROY, where it
// leaves; its library stays loaded from then on. At WM_NCDESTROY itself a procedure removes
// its entry directly (the chain goes with the window).
void LeaveSubclassChain(HWND window, SUBCLASSPROC procedure, UINT_PTR id);

}  // namespace albrix
