#pragma once
// The colour-shading rule the combo box's and the tooltip's shaded rings are drawn with.
// Colours are plain red-green-blue values.
#include <windows.h>

namespace albrix {

// Each channel moved toward white (factor > 0) by factor of its distance to 255, or scaled
// toward black (factor < 0) to |factor| of itself. The factor is clamped to -1 ... 1; the
// products are taken in double from the single-precision factor and rounded half to even.
COLORREF ShadeColor(COLORREF colour, float factor);

}  // namespace albrix
