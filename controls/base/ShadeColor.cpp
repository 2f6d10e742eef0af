#include "ShadeColor.h"

#include <algorithm>
#include <cmath>

namespace albrix {

namespace {

long ShadeChannel(long channel, double factor) {
  const double a = std::fabs(factor);
  const double shaded = factor >= 0 ? channel + a * (255 - channel) : channel * a;
  return std::clamp(static_cast<long>(std::nearbyint(shaded)), 0L, 255L);
}

}  // namespace

COLORREF ShadeColor(COLORREF colour, float factor) {
  // Single precision as stored, the products in double: 0.9f is just below 0.9.
  const double f = std::clamp(static_cast<double>(factor), -1.0, 1.0);
  return RGB(ShadeChannel(GetRValue(colour), f), ShadeChannel(GetGValue(colour), f), ShadeChannel(GetBValue(colour), f));
}

}  // namespace albrix
