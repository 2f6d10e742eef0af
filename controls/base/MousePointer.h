#pragma once
// The cursor of a control window for a mouse-pointer kind (0 default, 1 to 15 the standard
// shapes, 99 the control's own icon).
#include <ocidl.h>
#include <olectl.h>

namespace albrix {

constexpr long kCustomPointer = 99;

bool ValidMousePointer(long kind);
// nullptr when the window keeps its class cursor.
HCURSOR CursorFor(long kind, IPicture* icon);
// Answers a WM_SETCURSOR over the client area with the cursor of the kind; false when the
// message is not for the client area or the window keeps its class cursor.
bool SetCursorFor(LPARAM hitTest, long kind, IPicture* icon);

}  // namespace albrix
