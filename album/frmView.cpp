#include "frmView.h"

#include <olectl.h>

#include <cmath>

#include "ControlPart.h"
#include "PictureBox.h"
#include "PictureHelpers.h"

namespace albrix {

namespace {

// How far inside the window's edges the picture's edges may be dragged.
constexpr double kEdgeTwips = 150;

long EdgePixels(int axis) {
  HDC screen = GetDC(nullptr);
  long pixels = std::lrint(kEdgeTwips * GetDeviceCaps(screen, axis) / 1440);
  ReleaseDC(nullptr, screen);
  return pixels;
}

VARIANT LongValue(long value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

}  // namespace

frmView::frmView() : Form(L"frmView") {
  On(L"pbxBack", L"Click", [this](PartEvent&) { Unload(); });
  On(L"imgPicture", L"DblClick", [this](PartEvent&) { Unload(); });
}

void frmView::OnLoad() {
  // The pointer while dragging: the platform's four-way arrow (shared, not owned).
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_ICON;
  desc.icon.hicon = LoadCursor(nullptr, IDC_SIZEALL);
  ComRef<IPictureDisp> moveIcon;
  if (SUCCEEDED(OleCreatePictureIndirect(&desc, IID_IPictureDisp, FALSE, moveIcon.put_void()))) {
    VARIANT v;
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = moveIcon.get();
    Get<ControlPart>(L"imgPicture").Put(L"MoveIcon", v);
  }
}

void frmView::ShowPicture(IPicture* picture) {
  Load();
  auto& image = Get<ControlPart>(L"imgPicture");
  ComRef<IPictureDisp> shown;
  if (picture) picture->QueryInterface(IID_IPictureDisp, shown.put_void());
  VARIANT v;
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = shown.get();
  image.Put(L"Picture", v);
  SIZE size = picture ? PicturePixels(picture) : SIZE{0, 0};
  image.Move(image.Left(), image.Top(), size.cx, size.cy);
  OnResize();
}

// Centres the picture and sets how far it may be dragged. The window has no border: its
// outer size is its inner size.
void frmView::OnResize() {
  long width = ScaleWidth(), height = ScaleHeight();
  Get<PictureBox>(L"pbxBack").Move(0, 0, width, height);
  auto& image = Get<ControlPart>(L"imgPicture");
  image.Move(Centred(width, image.Width()), Centred(height, image.Height()), image.Width(), image.Height());
  long edgeX = EdgePixels(LOGPIXELSX), edgeY = EdgePixels(LOGPIXELSY);
  image.Put(L"MaxY", LongValue(edgeY));
  image.Put(L"MinY", LongValue(height - image.Height() - edgeY));
  image.Put(L"MaxX", LongValue(edgeX));
  image.Put(L"MinX", LongValue(width - image.Width() - edgeX));
}

}  // namespace albrix
