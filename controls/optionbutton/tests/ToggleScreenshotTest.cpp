// Both controls in every state, skinned, themed and classic (themed without a visual
// style), drawn side by side as a host draws them, checked, and saved as a build artefact
// (SCREENSHOT_FILE). Rows: unset, set, grayed, hot, pressed, disabled, focused,
// right-aligned; columns: option button skinned, themed, classic; check box the same.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThemeAPI.h"
#include "ToggleCases.h"
#include "TogglePaint.h"
#include "support/BitmapFile.h"
#include "support/DibCanvas.h"

namespace albrix::test {
namespace {

constexpr int kColumn = 110, kRow = 22, kWidth = 6 * kColumn, kHeight = 8 * kRow;
enum Row { kUnset, kSet, kGrayed, kHot, kPressed, kDisabled, kFocused, kRightAligned, kRows };
enum Mode { kSkinned, kThemed, kClassic };

RECT CellAt(int column, int row) {
  return RECT{column * kColumn + 5, row * kRow + 1, column * kColumn + 105, row * kRow + 21};
}

long ValueOf(const ToggleCase& control, int row) {
  if (row == kGrayed) return &control == &kCheck ? 2 : 0;
  return row == kUnset ? 0 : 1;
}

// A real control in the state of the row, drawn through its view.
void DrawControl(Canvas& canvas, const ToggleCase& control, int row, bool themed, const RECT& cell) {
  ToggleHost host(control);
  ASSERT_EQ(S_OK, host.Site());
  const ToggleIds& ids = control.ids;
  host.PutText(ids.caption, L"选项");
  host.PutBool(ids.theme, themed);
  if (&control == &kOption)
    host.PutBool(ids.value, ValueOf(control, row) != 0);
  else
    host.PutLong(ids.value, ValueOf(control, row));
  if (row == kHot || row == kPressed) host.Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  if (row == kPressed) host.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  if (row == kDisabled) host.PutBool(kEnabled, false);
  if (row == kFocused) host.Send(WM_SETFOCUS);
  if (row == kRightAligned) host.PutLong(ids.alignment, 1);
  auto view = ComRef<IDispatch>(host.Control()).As<IViewObject>(IID_IViewObject);
  RECTL bounds{cell.left, cell.top, cell.right, cell.bottom};
  EXPECT_EQ(S_OK, view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), &bounds, nullptr, nullptr, 0));
  ReleaseCapture();
}

// The themed path of the shared painting with no visual style to draw with.
void DrawClassic(Canvas& canvas, const ToggleCase& control, int row, IFont* font, const RECT& cell) {
  const ThemeAPI::LibraryOverride classic("albrix-no-such-style.dll");
  const long value = ValueOf(control, row);
  ToggleLook look;
  look.theme = true;
  look.font = font;
  look.caption = L"选项";
  look.enabled = row != kDisabled;
  look.focused = row == kFocused;
  look.alignment = row == kRightAligned ? 1 : 0;
  UINT state = &control == &kOption ? DFCS_BUTTONRADIO | (value ? DFCS_CHECKED : 0)
                                    : DFCS_BUTTONCHECK | (value == 1 ? DFCS_CHECKED : 0) |
                                          (value == 2 ? DFCS_CHECKED | DFCS_BUTTON3STATE : 0);
  if (row == kPressed) state |= DFCS_PUSHED;
  if (row == kDisabled) state |= DFCS_INACTIVE;
  look.frameState = state;
  DrawToggle(canvas.dc(), cell, nullptr, look);
}

TEST(ToggleScreenshotTest, BothControlsInEveryStateSkinnedThemedAndClassic) {
  OleApartment ole;
  ControlLibraryFile optionLibrary{kOption.file}, checkLibrary{kCheck.file};  // loaded all along
  FONTDESC desc{sizeof desc, const_cast<LPOLESTR>(L"宋体"), {{90000, 0}}, FW_NORMAL, GB2312_CHARSET, FALSE, FALSE, FALSE};
  ComRef<IFont> font;
  ASSERT_EQ(S_OK, OleCreateFontIndirect(&desc, IID_IFont, font.put_void()));
  Canvas canvas(kWidth, kHeight, RGB(255, 255, 255));
  const ToggleCase* controls[] = {&kOption, &kCheck};
  for (int c = 0; c < 2; ++c)
    for (int row = 0; row < kRows; ++row) {
      if (row == kGrayed && controls[c] == &kOption) continue;  // an option button has no third state
      DrawControl(canvas, *controls[c], row, false, CellAt(3 * c + kSkinned, row));
      DrawControl(canvas, *controls[c], row, true, CellAt(3 * c + kThemed, row));
      DrawClassic(canvas, *controls[c], row, font.get(), CellAt(3 * c + kClassic, row));
    }

  // The default skins: the option button's white face and dark dot, the check box's frame.
  const RECT unsetOption = CellAt(0, kUnset), setOption = CellAt(0, kSet), check = CellAt(3, kUnset);
  EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(unsetOption.left + 6, unsetOption.top + 7));
  EXPECT_EQ(RGB(0x1E, 0x3C, 0x64), canvas.Pixel(setOption.left + 6, setOption.top + 7));
  EXPECT_EQ(RGB(0x70, 0x7A, 0x86), canvas.Pixel(check.left, check.top + 1));
  // Themed and classic cells stand on button face.
  for (int column : {1, 2, 4, 5}) {
    const RECT cell = CellAt(column, kSet);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.Pixel(cell.left + 16, cell.top + 1)) << column;
  }
  const std::string file = SCREENSHOT_FILE;
  CreateDirectoryA(file.substr(0, file.find_last_of("\\/")).c_str(), nullptr);
  const DWORD* bits = canvas.Bits();
  EXPECT_TRUE(SaveBitmap(file, kWidth, kHeight, std::vector<std::uint32_t>(bits, bits + kWidth * kHeight))) << file;
}

}  // namespace
}  // namespace albrix::test
