// Frames in every style, themed, drawn, disabled and nested, and hyperlink labels plain, with
// a hot partial link and with an icon, in one window: read back from the screen, checked,
// and saved as a build artefact (SCREENSHOT_FILE).
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "TestPictures.h"
#include "VelmoFrame.h"
#include "VelmoHyperlink.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

constexpr int kWidth = 420, kHeight = 260;
// Pure colours, so exact-match pixel counts in the capture can be attributed to the border, the
// shadow or the hot link alone.
constexpr COLORREF kBorder = RGB(200, 0, 0), kShadow = RGB(0, 0, 200), kHot = RGB(255, 0, 0);
// The two libraries number their members independently, so one value names different properties:
// 0x6803000A is the frame's border style but the link's caption.
constexpr DISPID kFrameCaption = 0x68030012, kFrameBorderStyle = 0x6803000A, kFrameTheme = 0x68030028,
                 kFrameEnabled = DISPID_ENABLED, kFrameBorderColor = 0x6803000F, kFrameShadowColor = 0x68030008,
                 kFrameBackColor = 0x68030014;
constexpr DISPID kLinkCaption = 0x6803000A, kLinkStart = 0x68030006, kLinkLength = 0x68030005, kLinkIcon = 0x68030007,
                 kLinkBackColor = 0x6803000F, kLinkHotColor = 0x68030001;

struct FrameLook {
  RECT rect;
  const wchar_t* caption;
  long style;
  bool theme, enabled;
};

// Each style is put as BorderStyle. The checks below expect styles 1, 3 and 4 to draw in the
// border colour, 3 and 4 also in the shadow colour, and no border pixels from style 0, from the
// themed frame or from the disabled one.
const FrameLook kFrames[] = {
    {{10, 10, 130, 70}, L"Round", 1, false, true},    {{140, 10, 260, 70}, L"Mono", 3, false, true},
    {{270, 10, 390, 70}, L"Bump", 4, false, true},    {{10, 80, 130, 140}, L"None", 0, false, true},
    {{140, 80, 260, 140}, L"主题", 1, true, true},    {{270, 80, 390, 140}, L"Disabled", 3, false, false},
    {{10, 150, 200, 250}, L"Outer", 3, false, true},
};
// Coordinates are in the outer frame's window, which sits at (10, 150). The nested border
// therefore lands around (20, 175)-(200, 240), and the nested check counts it inside RECT{20, 175,
// 190, 240}.
const RECT kNested{10, 25, 180, 90};  // inside the last frame
// All three links span x 210 to 410 in the bottom band, to the right of the outer frame, which
// ends at x 200.
const RECT kLinks[] = {{210, 150, 410, 170}, {210, 180, 410, 200}, {210, 210, 410, 250}};

// Owns one TestContainer per placed control, so every sited control stays alive until Clear or the
// Placer goes. The IDispatch pointers it returns are borrowed from those containers.
class Placer {
 public:
  explicit Placer(HWND window) : window_(window) {}
  // Creates the control, sites it at rect, then reparents its window under parent, or under the
  // test window when parent is null. It returns null when creating or siting fails, and callers
  // turn that into an ASSERT failure.
  IDispatch* Place(const ControlLibraryFile& library, REFCLSID clsid, const RECT& rect, HWND parent) {
    ComRef<IUnknown> control = library.Create(clsid);
    if (!control) return nullptr;
    containers_.push_back(std::make_unique<TestContainer>());
    TestContainer::Options options;
    options.position = rect;
    if (FAILED(containers_.back()->Site(control.get(), options))) return nullptr;
    HWND controlWindow = containers_.back()->ControlWindow();
    SetParent(controlWindow, parent ? parent : window_);
    // SW_SHOWNA shows the window without activating it, so placing controls never moves activation
    // away from where it was.
    ShowWindow(controlWindow, SW_SHOWNA);
    return containers_.back()->Control();
  }
  HWND LastWindow() const { return containers_.back()->ControlWindow(); }
  TestContainer& Last() const { return *containers_.back(); }
  void Clear() { containers_.clear(); }

 private:
  HWND window_;
  std::vector<std::unique_ptr<TestContainer>> containers_;
};

void Set(IDispatch* control, DISPID id, long value) {
  Variant v(value);
  Put(control, id, v);
}
void SetBool(IDispatch* control, DISPID id, bool value) {
  Variant v(value);
  Put(control, id, v);
}
void SetText(IDispatch* control, DISPID id, const wchar_t* text) {
  Variant v(text);
  Put(control, id, v);
}

// ole and the two library files are declared before placer, so they are destroyed after it. Any
// controls Clear has not already released therefore go while COM and both OCX files are still
// loaded.
TEST(FrameHyperlinkScreenshotTest, FramesAndHyperlinkLabelsInOneWindow) {
  OleApartment ole;
  ControlLibraryFile frames{L"VelmoFrame.ocx"}, links{L"VelmoHyperlink.ocx"};
  // Placed away from where other tests put their windows.
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 560, 20, kWidth, kHeight, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  Placer placer(window);
  HWND outer = nullptr;
  // When the loop ends, outer holds the window of the last frame in kFrames, the Outer one, which
  // the nested frame is placed into.
  for (const FrameLook& look : kFrames) {
    IDispatch* frame = placer.Place(frames, CLSID_vmFrame, look.rect, nullptr);
    ASSERT_TRUE(frame);
    SetText(frame, kFrameCaption, look.caption);
    Set(frame, kFrameBorderStyle, look.style);
    Set(frame, kFrameBorderColor, long(kBorder));
    Set(frame, kFrameShadowColor, long(kShadow));
    Set(frame, kFrameBackColor, 0xF0F0F0);
    SetBool(frame, kFrameTheme, look.theme);
    SetBool(frame, kFrameEnabled, look.enabled);
    outer = placer.LastWindow();
  }
  IDispatch* nested = placer.Place(frames, CLSID_vmFrame, kNested, outer);
  ASSERT_TRUE(nested);
  SetText(nested, kFrameCaption, L"Nested");
  Set(nested, kFrameBorderStyle, 1);
  Set(nested, kFrameBorderColor, long(kBorder));

  // linkContainer keeps each link's container so the hot link's raised events can be counted
  // below.
  IDispatch* link[3] = {};
  TestContainer* linkContainer[3] = {};
  for (int i = 0; i < 3; ++i) {
    link[i] = placer.Place(links, CLSID_vmHyperlink, kLinks[i], nullptr);
    ASSERT_TRUE(link[i]);
    linkContainer[i] = &placer.Last();
    Set(link[i], kLinkBackColor, 0xFFFFFF);
    Set(link[i], kLinkHotColor, long(kHot));
  }
  SetText(link[0], kLinkCaption, L"http://www.example.com/");
  SetText(link[1], kLinkCaption, L"访问 Albrix 主页");
  // Start 4 with length 6 makes characters 4 to 9 the link, counted from 1 as HyperlinkTest's
  // start 3 giving CD shows. The mouse must reach that part before the label turns hot.
  Set(link[1], kLinkStart, 4);
  Set(link[1], kLinkLength, 6);
  SetText(link[2], kLinkCaption, L"打开邮册");
  ComRef<IPictureDisp> icon = IconPicture();
  PutRef(link[2], kLinkIcon, icon.get());
  // Paints every control now, children included, so each label has laid out its link before the
  // mouse moves are hit-tested against it.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // The mouse moves along the partial link's line until the link turns hot.
  HWND hotWindow = ChildWindowFromPoint(window, POINT{kLinks[1].left + 60, kLinks[1].top + 8});
  // The probe point must land on a control window rather than the test window itself, or the moves
  // below would reach no label.
  ASSERT_NE(hotWindow, window);
  constexpr DISPID kStatusTextChange = 5;
  // Moves step 2 pixels from x 0 to 148 in the label's coordinates and stop at the first
  // StatusTextChange, the event a label raises as its link turns hot. If none arrives, the
  // hot-link check below fails.
  for (int x = 0; x < 150 && linkContainer[1]->Events().Count(kStatusTextChange) == 0; x += 2)
    SendMessageW(hotWindow, WM_MOUSEMOVE, 0, MAKELPARAM(x, 8));
  // Captured only after the hot move, so link 1 appears in kHot.
  const WindowCapture capture(window, kWidth, kHeight);

  // Over 100 matching pixels per frame rules out stray matches; the streamed index names the
  // failing frame.
  for (int i : {0, 1, 2}) EXPECT_GT(capture.CountOf(kBorder, kFrames[i].rect), 100) << i;
  for (int i : {1, 2}) EXPECT_GT(capture.CountOf(kShadow, kFrames[i].rect), 100) << i;
  EXPECT_EQ(0, capture.CountOf(kBorder, kFrames[3].rect)) << "no border";
  EXPECT_EQ(0, capture.CountOf(kBorder, kFrames[4].rect)) << "themed";
  EXPECT_EQ(0, capture.CountOf(kBorder, kFrames[5].rect)) << "disabled";
  EXPECT_GT(capture.CountOf(kBorder, RECT{20, 175, 190, 240}), 100) << "nested";
  // Link 1 was made hot, while link 0 never had the mouse over it, so it must show no kHot pixel.
  EXPECT_GT(capture.CountOf(kHot, kLinks[1]), 10) << "hot link";
  EXPECT_EQ(0, capture.CountOf(kHot, kLinks[0])) << "cold link";

  EXPECT_TRUE(capture.Save(SCREENSHOT_FILE)) << SCREENSHOT_FILE;
  // Releases the sited controls while their parent window still exists, before DestroyWindow.
  placer.Clear();
  DestroyWindow(window);
}

}  // namespace
}  // namespace albrix::test
