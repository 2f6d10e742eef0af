// The hyperlink label under a real click (input through the system, the pointer resting
// first): a label saved enabled takes it, one saved disabled ignores it.
#include <windows.h>

#include <gtest/gtest.h>

#include "RecordingBag.h"
#include "VelmoHyperlink.h"
#include "support/MessagePump.h"
#include "support/SitedControl.h"

namespace albrix::test {
namespace {

constexpr DISPID kEnabled = 0x6803000E, kCaption = 0x6803000A, kURL = 0x68030009;
constexpr DISPID kClick = 1, kClickURL = 2;
constexpr int kWidth = 200, kHeight = 40;

// The mouse messages this thread takes from its queue, as they leave it.
class MouseWatch {
 public:
  MouseWatch() { hook_ = SetWindowsHookExW(WH_MOUSE, Seen, nullptr, GetCurrentThreadId()); }
  MouseWatch(const MouseWatch&) = delete;
  MouseWatch& operator=(const MouseWatch&) = delete;
  ~MouseWatch() {
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  static bool ButtonReleased() { return released_; }

 private:
  static LRESULT CALLBACK Seen(int code, WPARAM message, LPARAM info) {
    if (code == HC_ACTION && message == WM_LBUTTONUP) released_ = true;
    return CallNextHookEx(nullptr, code, message, info);
  }
  HHOOK hook_ = nullptr;
  static inline bool released_ = false;
};

LONG Absolute(int pixel, int metric) { return MulDiv(pixel, 65535, GetSystemMetrics(metric) - 1); }

// A user's click: the pointer goes to the point and rests there (its moves handled), then the
// left button goes down and up at that point.
void ClickAt(POINT point) {
  PumpUntil(
      [&] {
        POINT now{};
        GetCursorPos(&now);
        if (now.x == point.x && now.y == point.y) return true;
        SetCursorPos(point.x, point.y);  // again, should a starting program have parked it meanwhile
        return false;
      },
      "the pointer reaching the label");
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    input.mi.dx = Absolute(point.x, SM_CXSCREEN);
    input.mi.dy = Absolute(point.y, SM_CYSCREEN);
  }
  inputs[0].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP;
  const MouseWatch watch;
  ASSERT_EQ(2u, SendInput(2, inputs, sizeof(INPUT)));
  PumpUntil(MouseWatch::ButtonReleased, "the click reaching this program");
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class HyperlinkInputTest : public SitedControl, public ::testing::WithParamInterface<bool> {
 protected:
  HyperlinkInputTest() : SitedControl(L"VelmoHyperlink.ocx", CLSID_vmHyperlink, kWidth, kHeight) {}
};

TEST_P(HyperlinkInputTest, ALabelTakesARealClickOnlyWhenItWasSavedEnabled) {
  const bool enabled = GetParam();
  SetText(kCaption, L"邮票目录");
  SetText(kURL, L"");  // a hot click opens nothing
  SetBool(kEnabled, enabled);
  auto bag = ComRef<RecordingBag>::Adopt(new RecordingBag);
  ASSERT_EQ(S_OK, control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(bag.get(), TRUE, TRUE));
  Site(bag.get());  // the host loads the properties before the window exists
  HWND window = container.ControlWindow();
  EXPECT_EQ(enabled, IsWindowEnabled(window) != FALSE);
  EXPECT_EQ(enabled ? VARIANT_TRUE : VARIANT_FALSE, GetLong(kEnabled));

  // Above every other test's windows, away from the screen's corner.
  SetWindowPos(container.Window(), HWND_TOPMOST, 300, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow(container.Window());
  POINT onLink{8, kHeight / 2};
  ClientToScreen(window, &onLink);
  container.Events().Clear();
  ClickAt(onLink);
  EXPECT_EQ(enabled ? 1u : 0u, container.Events().Count(kClick) + container.Events().Count(kClickURL));
}

INSTANTIATE_TEST_SUITE_P(SavedEnabled, HyperlinkInputTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Enabled" : "Disabled"; });

}  // namespace
}  // namespace albrix::test
