#pragma once
// A font as design data names it (FontName, FontSize in points, FontBold, FontItalic,
// FontUnderline), made into a GDI font or an OLE font for a control's ambient Font.
#include <ocidl.h>
#include <windows.h>

#include <string>

#include "DesignData.h"
#include "GdiObject.h"

namespace albrix {

struct FontSpec {
  std::wstring name = L"宋体";
  double size = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  // The design values that are present override `base`.
  static FontSpec FromDesign(const DesignValues& values, const FontSpec& base);
  GdiObject<HFONT> Create() const;
  // An OLE font object (IFontDisp) with one reference for the caller; null on failure.
  IFontDisp* CreateFontDisp() const;
};

// A design colour ("&H8000000F&" system colours included) as an RGB value.
COLORREF ColourOf(long oleColour);
COLORREF ColourOf(const DesignValues& values, std::wstring_view key, long fallback);

}  // namespace albrix
