/*
 * Builds a FontSpec from design values on top of a base, turns it into a GDI font or an OLE font,
 * and converts OLE colours, system colours included, to RGB.
 */
#include "FontSpec.h"

#include <olectl.h>

#include <cmath>

#include "AnsiText.h"

namespace albrix {

FontSpec FontSpec::FromDesign(const DesignValues& values, const FontSpec& base) {
  FontSpec spec = base;
  spec.name = ValueOf(values, L"FontName", base.name);
  long tenths = LongOf(values, L"FontSize10", -1);  // tenths of a point, when given so
  // A FontSize10 of 95 gives 9.5 points; FontSize, read next, wins when both are given.
  if (tenths > 0) spec.size = tenths / 10.0;
  long points = LongOf(values, L"FontSize", -1);
  if (points > 0) spec.size = points;
  spec.bold = BoolOf(values, L"FontBold", base.bold);
  spec.italic = BoolOf(values, L"FontItalic", base.italic);
  spec.underline = BoolOf(values, L"FontUnderline", base.underline);
  return spec;
}

GdiObject<HFONT> FontSpec::Create() const {
  HDC screen = GetDC(nullptr);
  // Converts points to pixels at the screen's vertical DPI and makes the result negative to ask
  // for character height: 9 points at 96 DPI gives -12.
  int height = -static_cast<int>(std::lround(size * GetDeviceCaps(screen, LOGPIXELSY) / 72.0));
  ReleaseDC(nullptr, screen);
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::string face = ToAnsi(name);
  // A face name longer than the buffer is cut to fit, keeping the terminating null.
  lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  return GdiObject<HFONT>(CreateFontIndirectA(&lf));
}

IFontDisp* FontSpec::CreateFontDisp() const {
  FONTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.lpstrName = const_cast<LPOLESTR>(name.c_str());
  // The size is a CY, in units of 1/10000, so 9 points is stored as 90000.
  desc.cySize.int64 = std::llround(size * 10000);
  desc.sWeight = bold ? FW_BOLD : FW_NORMAL;
  desc.sCharset = GB2312_CHARSET;
  desc.fItalic = italic;
  desc.fUnderline = underline;
  IFontDisp* font = nullptr;
  OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font));
  return font;
}

COLORREF ColourOf(long oleColour) {
  COLORREF rgb = 0;
  // A colour that cannot be translated becomes black.
  if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(oleColour), nullptr, &rgb))) rgb = 0;
  return rgb;
}

COLORREF ColourOf(const DesignValues& values, std::wstring_view key, long fallback) {
  return ColourOf(LongOf(values, key, fallback));
}

}  // namespace albrix
