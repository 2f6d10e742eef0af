#pragma once
// Whether saved picture data (a picture's class, then its own persistent data as a stdole
// picture writes it: "lt\0\0", the length, a bitmap or icon file) is whole and well formed
// before the platform's picture loader sees it: that loader trusts the sizes it reads and
// keeps resources of data it cannot decode.
#include <windows.h>

#include <cstddef>
#include <vector>

namespace albrix {

bool WellFormedPictureData(const BYTE* data, std::size_t size);

// The saved data of a bitmap picture in that form, made here: the platform's picture keeps
// a device context of the screen for every bitmap picture it saves. False when the bitmap
// cannot be read.
bool BitmapPictureData(HBITMAP bitmap, std::vector<BYTE>& data);

}  // namespace albrix
