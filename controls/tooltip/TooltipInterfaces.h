#pragma once
// The library's generated interface header. Its shape constant RoundRect would hide the
// platform's drawing function of that name, so in C++ the constant is vmTTRoundRect.
#include <windows.h>

#define RoundRect vmTTRoundRect
#include "VelmoTooltip.h"
#undef RoundRect
