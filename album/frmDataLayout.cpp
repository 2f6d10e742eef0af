// The catalogue window's layout at 1024 pixels and wider, its panel frames and the drag
// limits of its two draggable boxes.
#include <cmath>

#include "ControlPart.h"
#include "DrawHelpers.h"
#include "PictureBox.h"
#include "frmData.h"

namespace albrix {

namespace {

// Frame outline, panel fill and the white inner area.
constexpr COLORREF kFramePen = RGB(181, 186, 206), kFrameFill = RGB(239, 239, 247), kWhite = RGB(255, 255, 255);

// Uses the screen's vertical DPI: at 96 dpi, 150 twips gives 150*96/1440 = 10 pixels.
long TwipsToPixels(double twips) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return std::lrint(twips * dpi / 1440);
}

}  // namespace

void frmData::pbxFrame_Paint(int index) {
  PictureBox& frame = Box(L"pbxFrame", index);
  RECT r{};
  GetClientRect(frame.Window(), &r);
  HDC dc = frame.hDC();
  DrawRectangle(dc, kFramePen, kFrameFill, r);
  // The white area is inset 5 pixels and starts 28 pixels lower, which leaves a title strip in the
  // pale fill.
  InflateRect(&r, -5, -5);
  r.top += 28;
  DrawRectangle(dc, kFramePen, kWhite, r);
}

void frmData::OnResize() {
  const long width = ScaleWidth(), height = ScaleHeight();
  // At 800 or narrower only the drag limit is reset, between 801 and 1023 nothing moves, and
  // exactly 1024 gets the narrow layout.
  if (width <= 800) {
    SetConditionLimit();
  } else if (width >= 1024) {
    ApplyLayout(width, height, width > 1024);
  }
}

void frmData::ApplyLayout(long width, long height, bool wide) {
  // The right column starts 195 pixels after the list panel's width: 695 with a 500 panel, 595
  // with a 400 panel.
  const long panel = wide ? 500 : 400, right = wide ? 695 : 595;
  Part& exit = Require(L"cmdExit");
  exit.SetTop(height - 30 - exit.Height());
  Part& conditions = Require(L"pbxFrame", 1);
  conditions.SetHeight(exit.Top() - 20 - conditions.Top());
  Part& termFrame = Require(L"pbxTermFrame");
  termFrame.SetHeight(conditions.Height() - termFrame.Top() - 5 - 2);
  Part& box = Require(L"pbxBox");
  // The draggable box only grows, never shrinking below its frame.
  if (box.Height() < termFrame.Height()) box.SetHeight(termFrame.Height());
  Require(L"pbxFrame", 2).Move(180, 30, panel, height - 60);
  Require(L"dlsList").Move(6, 34, panel - 12, height - 100);
  Part& picture = Require(L"pbxFrame", 3);
  // The picture frame takes a third of the height, and the detail frame fills the rest below it.
  picture.Move(right, 30, width - 13 - right, height / 3);
  Require(L"pbxImage").Move(10, 38, picture.Width() - 20, picture.Height() - 28 - 20);
  Part& detail = Require(L"pbxFrame", 4);
  detail.Move(right, picture.Top() + picture.Height() + 20, picture.Width(), height - 60 - 20 - picture.Height());
  Part& viewport = Require(L"pbxMingxiFrame");
  viewport.Move(10, 38, detail.Width() - 20, detail.Height() - 28 - 20);
  Require(L"pbxMingxi").Move(0, 0, viewport.Width(), viewport.Height());
}

bool frmData::SetConditionLimit() {
  Part* termFrame = Find(L"pbxTermFrame");
  Part* box = Find(L"pbxBox");
  if (!termFrame || !box) return false;  // still loading
  // The box may be dragged up by as much as it overhangs its frame: a 300-pixel frame and a
  // 420-pixel box give a MinY of -120.
  Control(L"pbxBox").PutLong(L"MinY", termFrame->Height() - box->Height());
  return true;
}

void frmData::pbxBox_Resize() {
  Part* ok = Find(L"cmdTremOK");
  Part* reset = Find(L"cmdTremReset");
  if (!SetConditionLimit() || !ok || !reset) return;
  // The buttons keep to the panel's bottom, 150 twips apart.
  const long gap = TwipsToPixels(150);
  // The OK button sits gap pixels above the box's bottom, and Reset sits gap pixels above OK.
  ok->SetTop(Require(L"pbxBox").Height() - ok->Height() - gap);
  reset->SetTop(ok->Top() - gap - reset->Height());
}

void frmData::pbxMingxi_Resize() {
  Part* viewport = Find(L"pbxMingxiFrame");
  Part* box = Find(L"pbxMingxi");
  if (!viewport || !box) return;  // still loading
  // The detail drawing may scroll up by as much as it overhangs its viewport.
  Control(L"pbxMingxi").PutLong(L"MinY", viewport->Height() - box->Height());
}

}  // namespace albrix
