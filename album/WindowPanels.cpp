/*
 * Draws the shared panel outline from the panel's scale size, and places the bottom bar's lines
 * and exit button from the bar's width.
 */
#include "WindowPanels.h"

#include "DrawHelpers.h"
#include "Form.h"
#include "Line.h"
#include "PictureBox.h"

namespace albrix {

namespace {

constexpr COLORREF kOutline = 0xCEBAB5;

}  // namespace

void PaintPanelOutline(PictureBox& panel) {
  const RECT outline{0, 0, static_cast<long>(panel.ScaleWidth()), static_cast<long>(panel.ScaleHeight())};
  DrawOutline(panel.hDC(), outline, kOutline);
}

void LayOutBottomBar(const Form& form, const wchar_t* bar) {
  Part* exit = form.Find(L"cmdExit");
  if (!exit) return;
  const long width = static_cast<long>(form.Get<PictureBox>(bar).ScaleWidth());
  for (int i = 0; i < 2; ++i) {
    auto& line = form.Get<Line>(L"Line1", i);
    line.X2 = width;
    line.Invalidate();
  }
  // Example: a bar 8000 wide and a button 1000 wide put the button's left at 8000 - 1000 - 300 =
  // 6700.
  exit->SetLeft(width - exit->Width() - 300);
}

}  // namespace albrix
