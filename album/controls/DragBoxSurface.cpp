/*
 * Builds the surface's picture box from a design part of name/value text pairs sized to the
 * window's client area. It creates the box in the constructor and destroys it in the destructor,
 * and hands each event the box dispatches to the one handler as a `PartEvent`.
 */
#include "DragBoxSurface.h"

#include <cmath>

namespace albrix {

namespace {

// Formats as `&H`, eight upper-case hex digits and `&`: 255 gives `&H000000FF&`, 12 characters
// with the terminator, so 16 is enough.
std::wstring Hex(OLE_COLOR colour) {
  wchar_t text[16];
  swprintf(text, 16, L"&H%08lX&", static_cast<unsigned long>(colour));
  return text;
}

// `GetClientRect` gives left and top 0, so right and bottom are the inner width and height; the
// font size goes in tenths, rounded half away from zero, so 8.25 becomes 83.
DesignPart SurfaceDesign(HWND window, const SurfaceSettings& s) {
  RECT inner{};
  GetClientRect(window, &inner);
  DesignPart part;
  part.name = L"pbxSurface";
  part.kind = L"PictureBox";
  part.values = {{L"Left", L"0"},
                 {L"Top", L"0"},
                 {L"Width", std::to_wstring(inner.right)},
                 {L"Height", std::to_wstring(inner.bottom)},
                 {L"BorderStyle", L"0"},
                 {L"TabStop", L"False"},
                 {L"BackColor", Hex(s.backColor)},
                 {L"ForeColor", Hex(s.foreColor)},
                 {L"AutoRedraw", s.autoRedraw ? L"True" : L"False"},
                 {L"ScaleMode", std::to_wstring(s.scaleMode)},
                 {L"MousePointer", std::to_wstring(s.mousePointer)},
                 {L"FontName", s.font.name},
                 {L"FontSize10", std::to_wstring(std::lround(s.font.size * 10))},
                 {L"FontBold", s.font.bold ? L"True" : L"False"},
                 {L"FontItalic", s.font.italic ? L"True" : L"False"},
                 {L"FontUnderline", s.font.underline ? L"True" : L"False"}};
  return part;
}

}  // namespace

DragBoxSurface::DragBoxSurface(HWND window, const SurfaceSettings& settings, Handler handler)
    : window_(window), font_(settings.font), backColor_(settings.backColor), handler_(std::move(handler)) {
  // The surface passes itself as host, so the box calls back `Window`, `Font`, `BackColor` and
  // `Dispatch`, whose fields are all set by the initialiser list before this line runs.
  box_ = std::make_unique<PictureBox>(*this, SurfaceDesign(window, settings), nullptr);
  box_->Create();
}

// Destroys the box explicitly before `box_` frees it and before the other members go.
DragBoxSurface::~DragBoxSurface() { box_->Destroy(); }

COLORREF DragBoxSurface::BackColor() const { return ColourOf(static_cast<long>(backColor_)); }

void DragBoxSurface::Dispatch(Part& part, const std::wstring& event, DISPPARAMS& params) {
  PartEvent e{part, event, params};
  handler_(e);  // may end the surface: nothing of it is used after
}

}  // namespace albrix
