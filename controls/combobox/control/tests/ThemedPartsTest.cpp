// The visual-style parts and states the themed list box, combo box and scroll bars draw,
// read from the recording style library: each look against the parts it must use.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "ComboFrame.h"
#include "ComboTheme.h"
#include "HSBar.h"
#include "ListBoxSupport.h"
#include "TestWindow.h"
#include "ThemeRecording.h"
#include "VSBar.h"
#include "support/DibCanvas.h"

namespace albrix::test {

// Lets gtest print a ThemePart in failure messages. The class name is narrowed one wide character
// at a time, which reads as intended for the ASCII class names used here.
void PrintTo(const ThemePart& part, std::ostream* out) {
  *out << "{" << std::string(part.themeClass.begin(), part.themeClass.end()) << " " << part.part << " "
       << part.state << "}";
}

namespace {

// The canvas is larger than anything drawn, and each bar is laid along the whole of it.
constexpr int kWidth = 300, kHeight = 300;
using Parts = std::vector<ThemePart>;

// One parameter case: a name (also used as the test's name), a drawing step, and the parts and
// states it must record, in drawing order.
struct Look {
  const char* name;
  std::function<void(HDC dc, HWND window)> draw;
  Parts parts;
};

void PrintTo(const Look& look, std::ostream* out) { *out << look.name; }

// The theme is closed before and after, so each look opens its own handle and leaves none behind
// for the next look.
void Combo(HDC dc, HWND window, long state, bool button) {
  ComboTheme::Close();
  ComboFrameLook look;
  look.theme = true;
  look.state = state;
  look.button = button;
  DrawComboFrame(dc, SIZE{kWidth, 24}, look, window);
  ComboTheme::Close();
}

// A bar along the whole canvas with the default range (Max 100, LargeChange 10), whose
// thumb is longer than an arrow, so it carries the gripper.
template <class Engine>
void DrawBar(HDC dc, long state) {
  // The bar takes the 300 x 300 canvas as its client area and draws all of its parts in the given
  // state.
  Engine bar;
  bar.SetClientRect(kWidth, kHeight, 0, 0);
  bar.DrawControl(state, ScrollBarEngine::kAllParts, dc);
}

class ThemedPartsTest : public testing::TestWithParam<Look> {};

TEST_P(ThemedPartsTest, DrawsTheStylesPartsInTheirStates) {
  // The recording must be in place before anything draws. Drawn() is then compared, in order, with
  // the case's expected list.
  const ThemeRecording recording;
  ASSERT_TRUE(recording.Loaded());
  ASSERT_TRUE(ThemeAPI::ThemeEnabled()) << "the suite runs with the platform's visual style";
  const TestWindow window;
  Canvas canvas(kWidth, kHeight);
  GetParam().draw(canvas.dc(), window.get());
  EXPECT_EQ(recording.Drawn(), GetParam().parts);
}

const wchar_t kCombo[] = L"COMBOBOX";
const wchar_t kScrollBar[] = L"SCROLLBAR";

INSTANTIATE_TEST_SUITE_P(
    Looks, ThemedPartsTest,
    testing::Values(
        Look{"ListBoxBackground",
             [](HDC dc, HWND window) { DrawThemedListBack(dc, RECT{0, 0, 150, 100}, window); },
             {{L"Listbox", 4, 1}}},
        // Unchecked, checked, each normal and disabled.
        Look{"ListBoxChecks",
             [](HDC dc, HWND) {
               // The loop runs disabled on the outside and checked on the inside. It therefore
               // draws normal unchecked, normal checked, disabled unchecked and disabled checked,
               // which are states 1, 5, 4 and 8 below.
               const ThemeHandle theme = OpenCheckBoxTheme();
               for (const bool disabled : {false, true})
                 for (const bool checked : {false, true}) DrawThemedCheck(dc, RECT{3, 3, 16, 16}, theme.get(), checked, disabled);
             },
             {{L"button", 3, 1}, {L"button", 3, 5}, {L"button", 3, 4}, {L"button", 3, 8}}},
        Look{"ComboNormal", [](HDC dc, HWND window) { Combo(dc, window, 0, true); },
             {{kCombo, 2, 1}, {kCombo, 1, 1}}},
        Look{"ComboHot", [](HDC dc, HWND window) { Combo(dc, window, 1, true); }, {{kCombo, 2, 2}, {kCombo, 1, 2}}},
        Look{"ComboPressed", [](HDC dc, HWND window) { Combo(dc, window, 2, true); },
             {{kCombo, 2, 3}, {kCombo, 1, 3}}},
        Look{"ComboDisabled", [](HDC dc, HWND window) { Combo(dc, window, 3, true); },
             {{kCombo, 2, 4}, {kCombo, 1, 4}}},
        Look{"ComboEditorOnly", [](HDC dc, HWND window) { Combo(dc, window, 0, false); }, {{kCombo, 2, 1}}},
        // Track before and after the thumb, first and second arrow, thumb and gripper.
        Look{"VerticalBar", [](HDC dc, HWND) { DrawBar<VSBar>(dc, ScrollBarEngine::kNormal); },
             {{kScrollBar, 6, 2}, {kScrollBar, 7, 2}, {kScrollBar, 1, 1}, {kScrollBar, 1, 5}, {kScrollBar, 3, 1},
              {kScrollBar, 9, 1}}},
        Look{"VerticalBarDisabled", [](HDC dc, HWND) { DrawBar<VSBar>(dc, ScrollBarEngine::kDisabled); },
             {{kScrollBar, 6, 2}, {kScrollBar, 7, 2}, {kScrollBar, 1, 4}, {kScrollBar, 1, 8}}},
        Look{"HorizontalBar", [](HDC dc, HWND) { DrawBar<HSBar>(dc, ScrollBarEngine::kNormal); },
             {{kScrollBar, 4, 2}, {kScrollBar, 5, 2}, {kScrollBar, 1, 9}, {kScrollBar, 1, 13}, {kScrollBar, 2, 1},
              {kScrollBar, 8, 1}}},
        Look{"HorizontalBarHot", [](HDC dc, HWND) { DrawBar<HSBar>(dc, ScrollBarEngine::kHot); },
             {{kScrollBar, 4, 2}, {kScrollBar, 5, 2}, {kScrollBar, 1, 10}, {kScrollBar, 1, 14}, {kScrollBar, 2, 2},
              {kScrollBar, 8, 2}}}),
    [](const testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

// The theme handle must open on the first placement and be kept across a second one. It must be
// closed by ThemeChanged and reopened by the next placement.
TEST(ThemedBarTest, AThemeChangeDropsTheHandleAndTheNextPlacementOpensTheCurrentOne) {
  const ThemeRecording recording;
  ASSERT_TRUE(recording.Loaded());
  ASSERT_TRUE(ThemeAPI::ThemeEnabled()) << "the suite runs with the platform's visual style";
  {
    VSBar bar;
    bar.SetClientRect(20, kHeight, 0, 0);
    bar.SetClientRect(20, kHeight, 0, 0);  // kept while nothing changes
    EXPECT_EQ(1, recording.Opened());
    bar.ThemeChanged();
    EXPECT_EQ(1, recording.Closed());
    bar.SetClientRect(20, kHeight, 0, 0);
    EXPECT_EQ(2, recording.Opened());
    Canvas canvas(20, kHeight);
    // Clear comes before the draw, so the comparison below sees only the arrow drawn with the
    // reopened handle.
    recording.Clear();
    bar.DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kFirstArrow, canvas.dc());
    EXPECT_EQ(recording.Drawn(), (Parts{{kScrollBar, 1, 1}}));  // with the handle open now
  }
  EXPECT_EQ(1, recording.Closed());
}

}  // namespace
}  // namespace albrix::test
