#include "DragBoxSurface.h"

#include <cmath>

namespace albrix {

namespace {

std::wstring Hex(OLE_COLOR colour) {
  wchar_t text[16];
  swprintf(text, 16, L"&H%08lX&", static_cast<unsigned long>(colour));
  return text;
}

DesignData SurfaceDesign(const SurfaceSettings& s) {
  std::wstring text = L"Form DragBoxSurface\nBorderStyle = 0\nBackColor = " + Hex(s.backColor) +
                      L"\nPart pbxSurface PictureBox\nBorderStyle = 0\nTabStop = False\nBackColor = " +
                      Hex(s.backColor) + L"\nForeColor = " + Hex(s.foreColor) +
                      L"\nAutoRedraw = " + (s.autoRedraw ? L"True" : L"False") +
                      L"\nScaleMode = " + std::to_wstring(s.scaleMode) +
                      L"\nMousePointer = " + std::to_wstring(s.mousePointer) + L"\n";
  DesignData design = DesignData::Parse(text);
  // The font goes in as values, not text: a face name may hold anything.
  DesignValues& values = design.parts[0].values;
  values.emplace_back(L"FontName", s.font.name);
  values.emplace_back(L"FontSize10", std::to_wstring(std::lround(s.font.size * 10)));
  values.emplace_back(L"FontBold", s.font.bold ? L"True" : L"False");
  values.emplace_back(L"FontItalic", s.font.italic ? L"True" : L"False");
  values.emplace_back(L"FontUnderline", s.font.underline ? L"True" : L"False");
  return design;
}

}  // namespace

DragBoxSurface::DragBoxSurface(const SurfaceSettings& settings, Handler handler) : Form(SurfaceDesign(settings)) {
  for (const wchar_t* event : {L"Click", L"DblClick", L"KeyDown", L"KeyPress", L"KeyUp", L"MouseDown", L"MouseMove",
                               L"MouseUp", L"Paint", L"Resize"})
    On(L"pbxSurface", event, handler);
}

void DragBoxSurface::OnResize() { Box().Move(0, 0, ScaleWidth(), ScaleHeight()); }

}  // namespace albrix
