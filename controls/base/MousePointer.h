#pragma once
// The cursor of a control window for a mouse-pointer kind (0 default, 1 to 15 the standard
// shapes, 99 the control's own icon).
#include <ocidl.h>
#include <olectl.h>

#include "ComRef.h"

namespace albrix {

constexpr long kCustomPointer = 99;

bool ValidMousePointer(long kind);
// nullptr when the window keeps its class cursor.
HCURSOR CursorFor(long kind, IPicture* icon);

// The mouse pointer of a control's surface: its kind (MousePointer) and the control's own
// icon (MouseIcon), kept in a property bag under those names.
class SurfacePointer {
 public:
  long Kind() const { return kind_; }
  // False, and nothing changes, for a kind without a cursor.
  bool SetKind(long kind);
  HRESULT GiveIcon(IPictureDisp** out) const;
  void SetIcon(IPictureDisp* icon);
  void Reset();

  // A saved kind without a cursor reads as the default.
  void ReadKind(IPropertyBag* bag);
  void ReadIcon(IPropertyBag* bag);
  // Nothing is written for the default kind or for no icon.
  void WriteKind(IPropertyBag* bag) const;
  void WriteIcon(IPropertyBag* bag) const;

  // Answers WM_SETCURSOR (lp as the message gives it): true when it set the cursor, false
  // when the window keeps its class cursor.
  bool SetCursorFor(LPARAM lp) const;

 private:
  long kind_ = 0;
  ComRef<IPicture> icon_;
};

}  // namespace albrix
