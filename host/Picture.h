#pragma once
// Pictures named by design data: "#n" is the program's bitmap (or cursor) resource n.
#include <ocidl.h>
#include <windows.h>

#include <string>

#include "GdiObject.h"

namespace albrix {

GdiObject<HBITMAP> BitmapFromResource(const std::wstring& ref);
// A picture object owning its bitmap, with one reference for the caller; null when absent.
IPictureDisp* PictureFromResource(const std::wstring& ref);
// A shared cursor resource (not destroyed); null when absent.
HCURSOR CursorFromResource(const std::wstring& ref);
SIZE BitmapSize(HBITMAP bitmap);

}  // namespace albrix
