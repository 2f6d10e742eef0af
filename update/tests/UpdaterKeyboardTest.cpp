// Keys reach the updater's window during a transfer as they do before it: real key presses
// through the display while a large file arrives slowly.
#include <gtest/gtest.h>

#include <string>

#include "support/RealInput.h"
#include "UpdaterProgram.h"

namespace albrix::test {
namespace {

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

TEST(UpdaterKeyboard, DuringATransferTabMovesTheFocusAndAltCAsksWhetherToCancel) {
  UpdaterProgram run;
  run.SetInstalled(L"1.2", L"1.0");
  const size_t size = 4 << 20;  // at 4096 bytes each 20 ms, far longer than the keys take
  run.Serve(L"big.dat", Bytes("big ", size));
  run.Serve(L"big.dat.slow", "20");
  run.ServeVersionFile("[NEWVER]\r\nProVer=1.3\r\nDatVer=1.0\r\n[Pro1.2]\r\n大 big.dat=" + std::to_string(size) + "\r\n");
  const Installed before = run.State();
  const WholeFolder whole = run.Whole();
  ASSERT_TRUE(run.StartUpdater());
  HWND frame = run.WaitForList();
  ASSERT_NE(frame, nullptr);
  run.PressStart(frame);
  ASSERT_TRUE(WaitFor([&] { return FileExists(run.Folder() + L"update\\big.dat"); }));

  // A click on the caption makes the window the one the keys go to; the pointer rests first.
  const HWND window = run.UpdaterWindow();
  RECT place;
  ASSERT_TRUE(GetWindowRect(window, &place));
  ASSERT_TRUE(StartXdotool(L"mousemove " + std::to_wstring((place.left + place.right) / 2) + L" " +
                      std::to_wstring(place.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2) + L" sleep 0.3 click 1"));
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }));
  const HWND focus = FocusOf(window);

  ASSERT_TRUE(StartXdotool(L"key Tab"));
  EXPECT_TRUE(WaitFor([&] {
    const HWND now = FocusOf(window);
    return now && now != focus && IsChild(window, now) && IsWindowVisible(now);
  }, 10000));

  ASSERT_TRUE(StartXdotool(L"key alt+c"));
  const Box box = run.NextBox(10000);
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, L"真的要取消升级过程?");
  box.Press(IDYES);
  ASSERT_TRUE(run.WaitUpdaterEnded());
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(run.Whole(), whole);
  EXPECT_TRUE(run.WorkFiles().empty());
}

}  // namespace
}  // namespace albrix::test
