// What the option button and the check box draw, read back from memory: the skin cell of
// each state, both alignments, the mask colour, the classic and the themed glyph; the
// shared skin; no drawing objects or windows left behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "GdiObject.h"
#include "GuiObjectCount.h"
#include "PropertyBag.h"
#include "TestPictures.h"
#include "ThemeAPI.h"
#include "ToggleCases.h"
#include "TogglePaint.h"
#include "support/DibCanvas.h"

namespace albrix::test {
namespace {

// Side of one square skin cell in pixels; a strip of n cells is 13n wide and 13 high.
constexpr int kCell = 13;
constexpr RECT kBounds{0, 0, 100, 20};
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Gives each cell index a colour no other cell has, so the pixel read back names the cell. For
// example, cell 0 is RGB(10, 100, 240) and cell 11 is RGB(230, 100, 130). Red stays at or below
// 255 for indices up to 12.
COLORREF CellColour(int cell) { return RGB(20 * cell + 10, 100, 240 - 10 * cell); }

// A strip of cells, each one colour of its own; with `maskedCorner`, the top-left pixel of
// every cell is magenta.
ComRef<IPictureDisp> StripPicture(int cells, bool maskedCorner = false) {
  // The bitmap is made compatible with the screen so it matches the display's format; the memory
  // DC only serves to paint it.
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, cells * kCell, kCell);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int i = 0; i < cells; ++i) {
    HBRUSH brush = CreateSolidBrush(CellColour(i));
    RECT cell{i * kCell, 0, (i + 1) * kCell, kCell};
    FillRect(dc, &cell, brush);
    // Each brush is deleted right after its fill, so building a strip leaves no brushes behind for
    // the resource test to count.
    DeleteObject(brush);
    if (maskedCorner) SetPixel(dc, i * kCell, 0, kMagenta);
  }
  // Putting the old object back frees the bitmap from the memory DC before the DC is deleted and
  // the bitmap is handed to the picture.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return OwningPicture(bitmap);
}

// The control as a host draws it (IViewObject::Draw) into a 100 x 20 canvas.
std::unique_ptr<Canvas> Drawn(IDispatch* control) {
  auto canvas = std::make_unique<Canvas>(100, 20);
  auto view = ComRef<IDispatch>(control).As<IViewObject>(IID_IViewObject);
  RECTL bounds{0, 0, 100, 20};
  // The call passes lindex -1, no target device and no update rectangle: the whole content aspect
  // is drawn into the canvas DC within bounds.
  EXPECT_EQ(S_OK, view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas->dc(), &bounds, nullptr, nullptr, 0));
  return canvas;
}

// ---- the cell of each state

struct StateCase {
  // Used both as the test's printed name and as its gtest parameter name.
  const char* name;
  const ToggleCase* control;
  long value;
  bool hot, pressed, disabled;
  // Index of the strip cell expected for this state. In the table, the four visual states (normal,
  // hot, pressed, disabled) repeat per value: unset 0–3, set 4–7, grayed 8–11. Disabled wins over
  // pressed and hot.
  int cell;
};

const StateCase kStates[] = {
    {"OptionUnset", &kOption, 0, false, false, false, 0},
    {"OptionHot", &kOption, 0, true, false, false, 1},
    {"OptionPressedWinsOverHot", &kOption, 0, true, true, false, 2},
    {"OptionDisabledPressed", &kOption, 0, true, true, true, 3},
    {"OptionSet", &kOption, 1, false, false, false, 4},
    {"OptionSetHot", &kOption, 1, true, false, false, 5},
    {"OptionSetDisabled", &kOption, 1, true, false, true, 7},
    {"CheckUnchecked", &kCheck, 0, false, false, false, 0},
    {"CheckCheckedPressed", &kCheck, 1, true, true, false, 6},
    {"CheckCheckedDisabled", &kCheck, 1, false, false, true, 7},
    {"CheckGrayed", &kCheck, 2, false, false, false, 8},
    {"CheckGrayedHot", &kCheck, 2, true, false, false, 9},
    {"CheckGrayedDisabledPressed", &kCheck, 2, true, true, true, 11},
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class ToggleStateTest : public ::testing::TestWithParam<StateCase> {
 protected:
  OleApartment ole;
  // Declared after ole, so COM is already initialised when the host is built.
  ToggleHost host{*GetParam().control};
};

TEST_P(ToggleStateTest, EachStateDrawsItsOwnCell) {
  const StateCase& c = GetParam();
  const ToggleIds& ids = c.control->ids;
  ASSERT_EQ(S_OK, host.Site());
  // The strip has as many cells as the control's default skin, so every state's cell index lies
  // inside it.
  ASSERT_EQ(S_OK, host.PutObject(ids.skin, StripPicture(c.control->cells).get()).hr);
  ASSERT_EQ(S_OK, host.PutBool(ids.useMaskColor, true).hr);
  // The option button's Value is a Boolean; the check box's is a long that may be 2 (grayed).
  const CallResult put = c.control == &kOption ? host.PutBool(ids.value, c.value != 0) : host.PutLong(ids.value, c.value);
  ASSERT_EQ(S_OK, put.hr);
  // A move to (3, 3) puts the mouse over the glyph, which makes the control hot.
  if (c.hot) host.Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  if (c.pressed) host.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  if (c.disabled) {
    ASSERT_EQ(S_OK, host.PutBool(kEnabled, false).hr);
  }
  auto canvas = Drawn(host.Control());
  // The skinned glyph's top row is canvas row 1 (the mask test shows its corner at (0, 1)). So (6,
  // 1 + 6) is the centre of the 13 x 13 cell.
  EXPECT_EQ(CellColour(c.cell), canvas->Pixel(6, 1 + 6));
  // Drops any mouse capture the hover or press took, so it does not carry into the next case.
  ReleaseCapture();
}

INSTANTIATE_TEST_SUITE_P(States, ToggleStateTest, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// ---- skin drawing

class ToggleSkinTest : public ToggleTest {
 protected:
  void SiteWithStrip(bool maskedCorner) {
    ASSERT_EQ(S_OK, host.Site());
    // Each control gets a strip with exactly its own cell count.
    ASSERT_EQ(S_OK, host.PutObject(Ids().skin, StripPicture(GetParam().cells, maskedCorner).get()).hr);
    // 0x00FF00 is green as a COLORREF too, so the background reads back as RGB(0, 255, 0).
    ASSERT_EQ(S_OK, host.PutLong(Ids().backColor, 0x00FF00).hr);
    // 0xFF00FF matches kMagenta, the colour StripPicture puts in each cell's top-left corner.
    ASSERT_EQ(S_OK, host.PutLong(Ids().maskColor, 0xFF00FF).hr);
  }
};

TEST_P(ToggleSkinTest, RightAlignmentPutsTheGlyphAtTheRightEdge) {
  SiteWithStrip(false);
  ASSERT_EQ(S_OK, host.PutLong(Ids().alignment, 1).hr);
  auto canvas = Drawn(host.Control());
  // Right-aligned, the glyph spans columns 87–99, and its centre column is 100 - 13 + 6 = 93. The
  // left edge shows only the back colour.
  EXPECT_EQ(CellColour(0), canvas->Pixel(100 - kCell + 6, 7));
  EXPECT_EQ(RGB(0, 255, 0), canvas->Pixel(6, 7));
}

TEST_P(ToggleSkinTest, TheMaskColourShowsTheBackgroundOnlyWithUseMaskColor) {
  SiteWithStrip(true);
  ASSERT_EQ(S_OK, host.PutBool(Ids().useMaskColor, true).hr);
  // With UseMaskColor, the magenta corner pixel at (0, 1) lets the green background through.
  EXPECT_EQ(RGB(0, 255, 0), Drawn(host.Control())->Pixel(0, 1));
  ASSERT_EQ(S_OK, host.PutBool(Ids().useMaskColor, false).hr);
  EXPECT_EQ(kMagenta, Drawn(host.Control())->Pixel(0, 1));
  // The neighbour of the corner keeps the cell's colour, so only the mask-coloured pixel is
  // replaced.
  EXPECT_EQ(CellColour(0), Drawn(host.Control())->Pixel(1, 1));
}

TEST_P(ToggleSkinTest, AnIconSkinRaises2048AndTheSkinStays) {
  SiteWithStrip(false);
  ComRef<IDispatch> before = GetPicture(host.Control(), Ids().skin);
  CallResult call = host.PutObject(Ids().skin, IconPicture().get());
  // Severity 1, facility 10, code 2048 gives 0x800A0800, as reported through the call's error
  // info.
  EXPECT_EQ(MAKE_HRESULT(1, FACILITY_CONTROL, 2048), call.scode);
  EXPECT_EQ(L"不支持的图片格式!", call.description);
  EXPECT_EQ(GetParam().source, call.source);
  // After the failed put, the skin picture still wraps the same bitmap handle it had before.
  EXPECT_EQ(PictureHandle(before.get()), PictureHandle(GetPicture(host.Control(), Ids().skin).get()));
}

TEST_P(ToggleSkinTest, ThemedItDrawsOnButtonFace) {
  SiteWithStrip(false);
  ASSERT_EQ(S_OK, host.PutBool(Ids().theme, true).hr);
  auto canvas = Drawn(host.Control());
  // Column 16 lies past the 13-pixel glyph. There the themed path paints button face instead of
  // the green back colour.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas->Pixel(16, 1));
  bool glyph = false;  // the theme's glyph, whatever it looks like
  // The scan covers rows 3–15 and columns 0–12, the box where the classic frame test places the
  // themed glyph. Any pixel that is not button face counts as glyph.
  for (int y = 3; y < 16; ++y)
    for (int x = 0; x < 13; ++x) glyph = glyph || canvas->Pixel(x, y) != GetSysColor(COLOR_BTNFACE);
  EXPECT_TRUE(glyph);
}

TEST_P(ToggleSkinTest, AnyAlignmentPaintsInBothPaths) {
  SiteWithStrip(false);
  host.Send(WM_SETFOCUS);
  for (bool themed : {false, true}) {
    ASSERT_EQ(S_OK, host.PutBool(Ids().theme, themed).hr);
    // Values outside the expected range are fed in: 2, negative and the largest long. The test
    // asks only that drawing survives them in both paths and that the value is kept as given.
    for (long alignment : {2L, -1L, 0x7FFFFFFFL}) {
      ASSERT_EQ(S_OK, host.PutLong(Ids().alignment, alignment).hr);
      // The hover is repeated after each change so the hot state is drawn with each alignment.
      host.Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
      Drawn(host.Control());
    }
  }
  EXPECT_EQ(0x7FFFFFFF, host.GetLong(Ids().alignment));
}

TEST_P(ToggleSkinTest, ASavedSkinThatIsNoBitmapDrawsNoGlyph) {
  // The bag holds an icon as the saved skin.
  auto saved = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  VARIANT v;
  V_VT(&v) = VT_DISPATCH;
  IconPicture()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v)));
  saved->Write(L"Skin", &v);
  VariantClear(&v);
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = VARIANT_FALSE;  // its own skin, whatever other instances share
  saved->Write(L"Uniform", &v);
  TestContainer::Options options;
  options.saved = saved.get();
  ASSERT_EQ(S_OK, host.Site(options));
  ASSERT_EQ(S_OK, host.PutLong(Ids().backColor, 0x00FF00).hr);
  // An empty caption keeps text out of the sampled pixel, so only a glyph could change it.
  ASSERT_EQ(S_OK, host.PutText(Ids().caption, L"").hr);
  host.Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  // With no usable bitmap skin, the glyph's centre shows the back colour.
  EXPECT_EQ(RGB(0, 255, 0), Drawn(host.Control())->Pixel(6, 7));
}

TEST(CheckBoxPaintTest, HoldingTheSpaceKeyShowsThePressedCell) {
  OleApartment ole;
  ToggleHost host(kCheck);
  ASSERT_EQ(S_OK, host.Site());
  ASSERT_EQ(S_OK, host.PutObject(kCheck.ids.skin, StripPicture(kCheck.cells).get()).hr);
  host.Send(WM_KEYDOWN, VK_SPACE);
  // Space held down on an unchecked box draws cell 2, the unchecked pressed cell.
  EXPECT_EQ(CellColour(2), Drawn(host.Control())->Pixel(6, 7));
  host.Send(WM_KEYUP, VK_SPACE);
  EXPECT_EQ(CellColour(4), Drawn(host.Control())->Pixel(6, 7));  // checked, no longer pressed
}

// ---- the shared skin

TEST_P(ToggleSkinTest, AtDesignTimeUniformDoesNotChangeWhileThemed) {
  TestContainer::Options design;
  // userMode false sites the control as in design mode.
  design.userMode = false;
  ASSERT_EQ(S_OK, host.Site(design));
  ASSERT_EQ(S_OK, host.PutBool(Ids().theme, true).hr);
  // Notifications from the earlier puts are cleared so that only the Uniform put is observed.
  host.Container().ChangedProperties().clear();
  ASSERT_EQ(S_OK, host.PutBool(Ids().uniform, false).hr);
  // While Theme is on, the put returns S_OK but Uniform stays true and no change is reported to
  // the container.
  EXPECT_TRUE(host.GetBool(Ids().uniform));
  EXPECT_TRUE(host.Container().ChangedProperties().empty());
  ASSERT_EQ(S_OK, host.PutBool(Ids().theme, false).hr);
  // Once Theme is off, the same put takes effect.
  ASSERT_EQ(S_OK, host.PutBool(Ids().uniform, false).hr);
  EXPECT_FALSE(host.GetBool(Ids().uniform));
}

bool BitmapExists(HANDLE bitmap) {
  BITMAP info{};
  // GetObjectW returns 0 when the handle no longer names a GDI object, so a deleted bitmap reads
  // as false.
  return GetObjectW(bitmap, sizeof info, &info) != 0;
}

TEST_P(ToggleSkinTest, LoadedWithDifferentSkinsTheyShareTheFirstsUntilTheLastGoes) {
  HANDLE first = nullptr, second = nullptr;
  auto bag = [&](COLORREF colour, HANDLE& handle) {
    auto saved = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    // Each bag's skin is a one-colour strip of the control's cell count; the colour only keeps the
    // two bitmaps apart.
    ComRef<IPictureDisp> skin = BitmapPicture(13 * GetParam().cells, 13, colour);
    handle = PictureHandle(skin.get());
    VARIANT v;
    V_VT(&v) = VT_DISPATCH;
    skin->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v)));
    saved->Write(L"Skin", &v);
    VariantClear(&v);
    return saved;
  };
  auto one = std::make_unique<ToggleHost>(GetParam());
  auto two = std::make_unique<ToggleHost>(GetParam());
  {
    auto firstBag = bag(RGB(1, 1, 1), first);
    auto secondBag = bag(RGB(2, 2, 2), second);
    TestContainer::Options options;
    options.saved = firstBag.get();
    ASSERT_EQ(S_OK, one->Site(options));
    options.saved = secondBag.get();
    ASSERT_EQ(S_OK, two->Site(options));
  }
  EXPECT_FALSE(BitmapExists(second));  // never taken: the bag was its last owner
  // The second control, loaded with its own skin, shows the first control's bitmap.
  EXPECT_EQ(first, PictureHandle(GetPicture(two->Control(), Ids().skin).get()));
  one.reset();
  // The shared bitmap outlives the control that loaded it while another instance still uses it.
  EXPECT_TRUE(BitmapExists(first));
  EXPECT_EQ(first, PictureHandle(GetPicture(two->Control(), Ids().skin).get()));
  two.reset();
  // Gone only once the last sharing control is released.
  EXPECT_FALSE(BitmapExists(first));
}

// ---- resources

TEST_P(ToggleSkinTest, TwoHundredCyclesLeaveNoDrawingObjectsOrWindows) {
  // Keeping the library loaded means its load and unload are not counted among the measured
  // objects.
  ControlLibraryFile library(GetParam().file);  // loaded all along
  auto cycle = [&](bool themed) {
    ToggleHost cycled(GetParam());
    ASSERT_EQ(S_OK, cycled.Site());
    if (themed) {
      ASSERT_EQ(S_OK, cycled.PutBool(Ids().theme, true).hr);
    }
    ASSERT_EQ(S_OK, cycled.PutText(Ids().caption, L"选&项").hr);
    cycled.Send(WM_SETFOCUS);
    // The caption has an access-key ampersand, and the control has focus and hover, so text, focus
    // and hot drawing all run each cycle.
    cycled.Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));  // paints at once
    cycled.Send(WM_PAINT);
    Drawn(cycled.Control());
  };
  for (bool themed : {false, true}) {
    // One cycle runs before the first count, so objects made once and kept do not count as growth.
    cycle(themed);
    const GuiObjectCount before = GuiObjectCount::Now();
    for (int i = 0; i < 200; ++i) cycle(themed);
    const GuiObjectCount after = GuiObjectCount::Now();
    // Up to two GDI objects of slack are allowed; window-manager objects must not grow at all.
    EXPECT_LE(after.gdi, before.gdi + 2) << (themed ? "themed" : "skinned");
    EXPECT_LE(after.user, before.user) << (themed ? "themed" : "skinned");
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, ToggleSkinTest, ::testing::Values(kOption, kCheck), CaseName);

// ---- the themed path without a visual style

TEST(TogglePaintTest, WithoutAVisualStyleTheThemedPathDrawsTheClassicFrameOnButtonFace) {
  // Pointing the theme library at a DLL that does not exist leaves no visual style, so the themed
  // path falls back to DrawFrameControl.
  const ThemeAPI::LibraryOverride classic("albrix-no-such-style.dll");
  for (UINT frame : {UINT(DFCS_BUTTONRADIO | DFCS_CHECKED), UINT(DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_BUTTON3STATE)}) {
    ToggleLook look;
    look.theme = true;
    look.frameState = frame;
    look.caption = L"选项";
    // The reference canvas is filled with button face and gets the frame control alone, at rows
    // 3–15 on the left edge.
    Canvas drawn(100, 20), expected(100, 20, GetSysColor(COLOR_BTNFACE));
    DrawToggle(drawn.dc(), kBounds, nullptr, look);
    RECT glyph{0, 3, 13, 16};
    DrawFrameControl(expected.dc(), &glyph, DFC_BUTTON, frame);
    // Only columns 0–18 are compared: the glyph and the gap before the caption, not the text
    // itself.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 19; ++x) ASSERT_EQ(expected.Pixel(x, y), drawn.Pixel(x, y)) << x << "," << y;
  }
}

TEST(TogglePaintTest, ALongCaptionShowsWhatTheWholeTextWouldShow) {
  std::wstring caption;
  // Every seventh piece carries a space, giving word breaks. The text is 8000 + 1143 = 9143
  // characters long.
  for (int i = 0; i < 8000; ++i) caption += i % 7 ? L"选" : L"项 ";
  ToggleLook look;
  look.caption = caption;
  look.backColor = 0xFFFFFF;
  Canvas drawn(100, 20), expected(100, 20, RGB(255, 255, 255));
  DrawToggle(drawn.dc(), kBounds, nullptr, look);
  {
    Selection font(expected.dc(), GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(expected.dc(), TRANSPARENT);
    SetTextColor(expected.dc(), 0);
    // The expected drawing uses the whole caption converted to ANSI. The control's output must
    // match it pixel for pixel, not a cut-down text.
    const std::string all = ToAnsi(caption);
    // The text box is inset to columns 5–98 and rows 1–18 of the 100 x 20 area.
    RECT text{5, 1, 99, 19};
    DrawTextA(expected.dc(), all.c_str(), int(all.size()), &text,
              DT_WORDBREAK | DT_NOCLIP | DT_EXTERNALLEADING | DT_EDITCONTROL);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(expected.Pixel(x, y), drawn.Pixel(x, y)) << x << "," << y;
}

// The pixels where two drawings differ, as their bounding box; empty when they are alike.
RECT Differences(const Canvas& a, const Canvas& b, const RECT& area) {
  // The box starts inverted (left at the right edge, top at the bottom). The first difference then
  // sets it, and with no differences it stays empty for IsRectEmpty.
  RECT box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y))
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
  return box;
}

// The box of the pixels that are not the background (the colour at the area's last corner).
RECT Inked(const Canvas& canvas, const RECT& area) {
  // The blank canvas covers the area up to its right and bottom edges and takes the colour of the
  // area's last pixel.
  Canvas blank(area.right, area.bottom, canvas.Pixel(area.right - 1, area.bottom - 1));
  return Differences(canvas, blank, area);
}

struct FocusCase {
  const char* name;
  bool theme;
  bool showFocusRect;
};

class ToggleFocusTest : public ::testing::TestWithParam<FocusCase> {};

// The focus rectangle encloses the caption one pixel out, dotted (inverted), and nothing else
// changes; without ShowFocusRect the focused control draws as an unfocused one.
TEST_P(ToggleFocusTest, TheFocusRectangleFramesTheCaptionOnlyWhenShown) {
  const ThemeAPI::LibraryOverride classic("albrix-no-such-style.dll");  // the themed path's own frame control
  ToggleLook look;
  look.caption = L"选项";
  look.backColor = 0xFFFFFF;
  look.theme = GetParam().theme;
  look.showFocusRect = GetParam().showFocusRect;
  // Both canvases start white, like the back colour, so the only change between them comes from
  // focus.
  Canvas plain(100, 20, RGB(255, 255, 255)), focused(100, 20, RGB(255, 255, 255));
  DrawToggle(plain.dc(), kBounds, nullptr, look);
  look.focused = true;
  DrawToggle(focused.dc(), kBounds, nullptr, look);
  const RECT changed = Differences(plain, focused, kBounds);
  if (!GetParam().showFocusRect) {
    // With ShowFocusRect off, focus alters no pixel.
    EXPECT_TRUE(IsRectEmpty(&changed));
    return;
  }
  // The caption's ink: without a skin the skinned path draws no glyph; the classic one's
  // glyph is 13 pixels wide and is left alone.
  const RECT text = Inked(plain, RECT{GetParam().theme ? 14 : 0, 0, 100, 20});
  ASSERT_FALSE(IsRectEmpty(&text));
  // The frame lies one pixel outside the caption's ink on the left, top and right. The bottom may
  // meet the ink's last row.
  EXPECT_LT(changed.left, text.left);
  EXPECT_LT(changed.top, text.top);
  EXPECT_GT(changed.right, text.right);
  EXPECT_GE(changed.bottom, text.bottom);
  if (GetParam().theme) {
    // In the themed path the frame keeps off the glyph's columns 0–12.
    EXPECT_GE(changed.left, 13);
  }
  // Dotted: along the top edge every other pixel is inverted.
  int inverted = 0;
  for (int x = changed.left; x < changed.right; ++x) inverted += plain.Pixel(x, changed.top) != focused.Pixel(x, changed.top);
  // For a 41-pixel edge, 20 inverted pixels are expected, and 19 to 21 pass.
  EXPECT_NEAR(inverted, (changed.right - changed.left) / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Looks, ToggleFocusTest,
                         ::testing::Values(FocusCase{"Skinned", false, true}, FocusCase{"Classic", true, true},
                                           FocusCase{"Hidden", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ink of a line of text ends in three dots: from the right, three runs of inked columns,
// each a few pixels wide and high, on the same rows, with blank columns between them.
void ExpectEndsInAnEllipsis(const Canvas& drawn, const RECT& ink) {
  // Blank is sampled one column right of the ink, on its last row.
  const COLORREF blank = drawn.Pixel(ink.right, ink.bottom - 1);
  struct Run {
    int left, right, top, bottom;
  };
  std::vector<Run> runs;
  bool inRun = false;
  // Columns are walked right to left. The loop stops once a fourth run begins, which is enough to
  // close the third.
  for (int x = ink.right - 1; x >= ink.left && runs.size() <= 3; --x) {
    // Starts inverted, so a column with no ink leaves top >= bottom.
    int top = ink.bottom, bottom = ink.top;
    for (int y = ink.top; y < ink.bottom; ++y)
      if (drawn.Pixel(x, y) != blank) top = std::min(top, y), bottom = std::max(bottom, y + 1);
    const bool inked = top < bottom;
    if (inked && !inRun) runs.push_back(Run{x, x + 1, top, bottom});
    if (inked) {
      Run& run = runs.back();
      run.left = x, run.top = std::min(run.top, top), run.bottom = std::max(run.bottom, bottom);
    }
    inRun = inked;
  }
  ASSERT_GE(runs.size(), 3u) << "three dots at the end";
  // A dot of DEFAULT_GUI_FONT is expected within 3 x 3 pixels.
  const int dotSize = 3;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(runs[i].right - runs[i].left, dotSize) << "a dot is narrow";
    EXPECT_LE(runs[i].bottom - runs[i].top, dotSize) << "a dot is low";
    EXPECT_EQ(runs[i].bottom, runs[0].bottom) << "the dots stand on one line";
  }
}

TEST(TogglePaintTest, SingleLineKeepsALongCaptionOnOneLineEndingInAnEllipsis) {
  ToggleLook look;
  look.caption = L"选项 选项 选项 选项 选项 选项 选项";
  look.backColor = 0xFFFFFF;
  // The box is tall enough that a wrapped caption takes several lines.
  constexpr RECT kTall{0, 0, 80, 60};
  TEXTMETRICA metrics{};
  Canvas measure(1, 1);
  {
    // DEFAULT_GUI_FONT is measured, the font the text is drawn with when no font is set, to get
    // one line's height.
    Selection font(measure.dc(), GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsA(measure.dc(), &metrics);
  }
  for (const bool single : {false, true}) {
    look.singleLine = single;
    Canvas drawn(80, 60, RGB(255, 255, 255));
    DrawToggle(drawn.dc(), kTall, nullptr, look);
    const RECT ink = Inked(drawn, kTall);
    ASSERT_FALSE(IsRectEmpty(&ink)) << single;
    if (single) {
      EXPECT_LE(ink.bottom - ink.top, metrics.tmHeight) << "one line";
      // The ink stops short of the last column, so the ellipsis is drawn inside the box.
      EXPECT_LE(ink.right, 80 - 1) << "cut at the edge";
      ExpectEndsInAnEllipsis(drawn, ink);
    } else {
      // Without SingleLine the seven words wrap into more than two line heights.
      EXPECT_GT(ink.bottom - ink.top, 2 * metrics.tmHeight) << "wrapped onto several lines";
    }
  }
}

TEST(TogglePaintTest, ACellOutsideTheStripDrawsNoGlyph) {
  OleApartment ole;
  ComRef<IPictureDisp> strip = StripPicture(12);
  ComRef<IPicture> skin = strip.As<IPicture>(IID_IPicture);
  // Each group value selects a cell outside the 12-cell strip, one past its end and one negative.
  for (long group : {3L, -1L}) {
    ToggleLook look;
    look.group = group;
    look.cells = 12;
    look.skin = skin.get();
    look.backColor = 0x00FF00;
    Canvas drawn(100, 20);
    DrawToggle(drawn.dc(), kBounds, nullptr, look);
    // No glyph is drawn, so the cell's centre shows the back colour.
    EXPECT_EQ(RGB(0, 255, 0), drawn.Pixel(6, 7)) << group;
  }
}

}  // namespace
}  // namespace albrix::test
