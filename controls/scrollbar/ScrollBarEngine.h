#pragma once
// A windowless scroll bar: a value range and a rectangle inside somebody else's window. It
// lays out its arrows, track and thumb, hit-tests the pointer, repeats held arrows and track
// on an XTimer, answers the keyboard, draws itself and reports value changes through Change
// (or Scroll while a thumb drag is in effect). The owner forwards its window's input and
// places the bar with SetClientRect. VSBar and HSBar are its two axes.
//
// Positions along the bar are pixels from the start of the bar rectangle (its top edge, or
// its left edge for the horizontal bar).
#include <windows.h>
#include <ocidl.h>

#include <functional>
#include <memory>

#include "ThemeHandle.h"
#include "XTimer.h"

namespace albrix {

class ScrollBarEngine {
 public:
  enum class Axis { Vertical, Horizontal };

  // Parts of the bar: hit-test results, the current part and the bits of a part mask.
  static constexpr long kNone = 0;
  static constexpr long kFirstArrow = 1;
  static constexpr long kSecondArrow = 2;
  static constexpr long kThumb = 4;
  static constexpr long kTrackBefore = 8;
  static constexpr long kTrackAfter = 16;
  static constexpr long kAllParts = -1;
  // Drawing states, also the rows of the skin.
  static constexpr long kNormal = 0;
  static constexpr long kHot = 1;
  static constexpr long kPressed = 2;
  static constexpr long kDisabled = 3;

  ScrollBarEngine(const ScrollBarEngine&) = delete;
  ScrollBarEngine& operator=(const ScrollBarEngine&) = delete;
  // Stops the repeat timer; the visual-style handle closes with the engine.
  virtual ~ScrollBarEngine();

  // The events carry the engine's stored value itself: a handler that assigns to it changes
  // Value without clamping or redrawing. Raised synchronously inside the call that changed
  // the value (or inside a repeat tick); a handler must not destroy the engine.
  std::function<void(long& value)> Change;
  std::function<void(long& value)> Scroll;

  // The COM object the engine lives in (not counted here): counted across every repeat tick,
  // whose Change handler may drop its last other reference (a host unloading its form).
  void SetOwner(IUnknown* owner) { owner_ = owner; }

  // Window drawn into when DrawControl gets no device context; a handle that is not a
  // window is taken as a device context itself, and one that is neither (a window that has
  // gone) is forgotten by the next drawing.
  HANDLE hwnd() const { return hwnd_; }
  void SetHwnd(HANDLE target) { hwnd_ = target; }
  void SetRepaint(bool repaint) { repaint_ = repaint; }
  void SetStretchSkin(bool stretch) { stretchSkin_ = stretch; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // The 4 x 4-cell skin (not owned; the owner keeps it alive while it is set). Its cells give
  // the thickness and the arrow length; 0 selects visual-style or classic drawing.
  HBITMAP SkinHandle() const { return skin_; }
  void SetSkinHandle(HBITMAP skin);
  void SetBarCopySize(long size) { barCopySize_ = size; }
  long Value() const { return value_; }
  // Clamps to [Min, Max]; a clamped value redraws and raises its event even when unchanged.
  void SetValue(long value);
  void SetUserMaskColor(long colour) { userMaskColor_ = colour; }
  void SetSmallChange(long change);
  void SetMin(long min);
  long Max() const { return max_; }
  void SetMax(long max);
  void SetMaskColor(OLE_COLOR colour) { maskColor_ = colour; }
  long LargeChange() const { return largeChange_; }
  void SetLargeChange(long change);
  void SetFold(long fold) { fold_ = fold; }

  // Places the bar. Right + Bottom > 0: the rectangle itself (skin mode). Otherwise the
  // owner's client width and height come in Left and Top, the insets in |Right| and
  // |Bottom|, and the bar takes the system metrics against the far edge.
  void SetClientRect(long left, long top, long right, long bottom);
  // The theme or the system colours changed: the visual-style handle goes, and the next
  // system-metrics placement opens the current one.
  void ThemeChanged() { theme_.reset(); }

  // Keyboard and pointer input of the owner's window (coordinates of the window drawn into;
  // keys is the MK_ key-state word of the button message). Step arithmetic that leaves the
  // 32-bit range throws OverflowError and leaves Value unchanged (inside a repeat tick the
  // timer takes the error and stops). Starting a repeat throws XTimerError when the
  // platform has no timer left.
  void KeyDown(short keyCode, short shift);
  void MouseDown(long button, long x, long y, long keys);
  void MouseMove(long button, long x, long y);
  void MouseUp(long x, long y);
  void MouseLeave();

  // Draws the parts named by lWhice (a sum of part bits, or kAllParts) in state lState into
  // hdcObj, or into hwnd when hdcObj is null. Composed off-screen and copied in one piece.
  void DrawControl(long lState, long lWhice, HDC hdcObj = nullptr);

  // The auto-repeat timer: present only while an arrow or the track is held.
  const std::shared_ptr<XTimer>& mclsTimer() const { return timer_; }

  // Layout as of the last drawing (the thumb as of the last time it was drawn).
  RECT BarRect() const { return bar_; }
  long ArrowLength() const { return arrow_; }
  long ThumbLength() const { return thumbLength_; }
  long ThumbStart() const { return thumbStart_; }
  long ThumbEnd() const { return thumbEnd_; }
  long TrackStart() const { return trackStart_; }
  long TrackEnd() const { return trackEnd_; }
  long CurrentPart() const { return current_; }

 protected:
  explicit ScrollBarEngine(Axis axis);

  long Thickness() const { return thickness_; }

 private:
  // Geometry.
  long BarLength() const;
  long Along(long x, long y) const;
  bool InBar(long x, long y) const;
  void ComputeTrack();
  void ComputeThumb();
  long HitTest(long position) const;
  long PositionToValue(long thumbStart) const;

  // Input.
  void ScrollStep();
  void StartRepeat();
  void StopRepeat();
  void OnTick();
  void GrabThumb(long position);
  void Raise();
  void RedrawAll();

  // Drawing (the buffer's origin is the start of the bar rectangle).
  RECT Span(long from, long to) const;
  void DrawUpArrow(long state, HDC skin, HDC buffer) const;
  void DrawDownArrow(long state, HDC skin, HDC buffer) const;
  void DrawArrow(long state, HDC skin, HDC buffer, bool second) const;
  void DrawTrack(long state, HDC skin, HDC buffer) const;
  void DrawThumb(long state, HDC skin, HDC buffer, bool redrawTrack);
  void CopyCell(HDC buffer, long at, long span, HDC skin, long column, long row, long offset,
                long length) const;
  void FillFromCell(HDC buffer, long from, long to, HDC skin, long column, long row,
                    long offset, long length) const;

  const Axis axis_;

  IUnknown* owner_ = nullptr;
  HANDLE hwnd_ = nullptr;
  bool repaint_ = true;
  bool stretchSkin_ = false;
  bool enabled_ = false;
  HBITMAP skin_ = nullptr;
  long barCopySize_ = 3;
  long value_ = 0;
  long userMaskColor_ = 0;
  long smallChange_ = 1;
  long min_ = 0;
  long max_ = 100;
  OLE_COLOR maskColor_ = 0xFF00FF;
  long largeChange_ = 10;
  long fold_ = 0;

  ThemeHandle theme_;
  RECT bar_{0, 0, 0, 0};
  long thickness_ = 0;
  long arrow_ = 0;
  long thumbLength_ = 0;
  long thumbStart_ = 0;
  long thumbEnd_ = 0;
  long trackStart_ = 0;
  long trackEnd_ = 0;
  long current_ = kNone;
  long dragOffset_ = 0;
  long lastPosition_ = 0;
  bool dragging_ = false;
  long step_ = 0;
  bool repeatStarted_ = false;
  std::shared_ptr<XTimer> timer_;
};

}  // namespace albrix
