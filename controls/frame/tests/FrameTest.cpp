// The frame through IDispatch and its window: saved properties, the surface's font, the
// pointer and the pictures it draws.
#include <windows.h>

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlLibraryFile.h"
#include "ControlPicture.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "PropertyBag.h"
#include "RecordingBag.h"
#include "TestContainer.h"
#include "support/SitedControl.h"
#include "TestPictures.h"
#include "VelmoFrame.h"

namespace albrix::test {
namespace {

// Dispatch identifiers of the frame's properties, the same values FrameTypeLibraryTest expects the
// type library to list; Enabled and Font use the standard DISPID_ENABLED and DISPID_FONT.
constexpr DISPID kBackColor = 0x68030014, kEnabled = DISPID_ENABLED, kOLEDropMode = 0x68030013,
                 kCaption = 0x68030012, kTextColor = 0x68030011, kBorderColor = 0x6803000F,
                 kDisabledBorderColor = 0x6803000E, kDisabledTextColor = 0x68030010, kAutoChiderEnabled = 0x6803000B, kMousePointer = 0x6803000D, kMouseIcon = 0x6803000C,
                 kBorderStyle = 0x6803000A, kPicture = 0x68030009, kBorderShadowColor = 0x68030008,
                 kCaptionAlignment = 0x68030007, kFontBold = 0x68030001, kFont = DISPID_FONT, kBevelAngle = 0x68030000,
                 kTheme = 0x68030028, kFontName = 0x68030003, kFontSize = 0x68030004;
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
// The drawing tests treat the drawn picture as kWidth by kHeight pixels, so (kWidth - 1, y) is its
// right edge and (kWidth / 2, kHeight / 2) its centre.
constexpr int kWidth = 200, kHeight = 100;


// The saved keys in the order WriteProperties writes them; the read-order check below derives the
// reading order from this list.
const std::vector<std::wstring> kSavedKeys = {
    L"BackColor",   L"Enabled",      L"OLEDropMode", L"Caption",           L"TextColor",        L"DisabledTextColor",
    L"BorderColor", L"DisabledBorderColor", L"MousePointer", L"MouseIcon", L"AutoChiderEnabled", L"BorderStyle",
    L"Picture",     L"BorderShadowColor",   L"CaptionAlignment", L"Font", L"BevelAngle", L"Theme"};

// Each test starts with a frame loaded from VelmoFrame.ocx and sited at kWidth by kHeight.
class FrameTest : public SitedControl {
 protected:
  FrameTest() : SitedControl(L"VelmoFrame.ocx", CLSID_vmFrame, kWidth, kHeight) {}
  // Colours that tell the drawing's parts apart.
  void Distinct() {
    // White background, black text, red border line and blue shadow line, so a pixel's colour
    // tells which part drew it when compared with kWhite, kBlack, kRed and kBlue.
    Set(kBackColor, long(kWhite));
    Set(kTextColor, long(kBlack));
    Set(kBorderColor, long(kRed));
    Set(kBorderShadowColor, long(kBlue));
  }
  // The caption's size in the frame's font, as the frame measures it.
  SIZE CaptionSize(const wchar_t* caption) {
    // Measures with the held Font object; the tests that call this set no font sub-property, so it
    // matches the surface copy the frame paints with.
    ComRef<IDispatch> font = GetPicture(frame, kFont);
    ComRef<IFont> f = font.As<IFont>(IID_IFont);
    HFONT handle = nullptr;
    f->get_hFont(&handle);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    RECT r{};
    char text[64];
    // Converting a -1 length string counts its terminating null, so one is taken off to measure
    // the characters alone.
    int n = WideCharToMultiByte(CP_ACP, 0, caption, -1, text, sizeof text, nullptr, nullptr) - 1;
    // DT_CALCRECT only fills r with the text's extent and draws nothing.
    DrawTextA(dc, text, n, &r, DT_CALCRECT);
    // The previous object goes back in before DeleteDC so the font handle, which the font object
    // still owns, is no longer selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    return {r.right - r.left, r.bottom - r.top};
  }

  // A reference to the base's object pointer, so it names whatever the base currently holds.
  IDispatch*& frame = object;
};

// ---- persistence

TEST_F(FrameTest, ANewFrameSavesNoKeyAndReadsEveryDefaultBack) {
  // Saved straight after creation, every property still equals its default and the caption equals
  // the container's display name, so nothing is written.
  auto bag = ComRef<RecordingBag>::Adopt(new RecordingBag);
  ComRef<IPersistPropertyBag> persist = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
  EXPECT_TRUE(bag->written.empty());
  // With an empty bag each read takes its default, which the table below checks.
  Site(bag.get());
  // Expected defaults, matching the constants in vmFrame.cpp; DisabledBorderColor shares
  // BorderColor's 0xC0C0A0.
  struct Default {
    DISPID id;
    long value;
  } defaults[] = {{kBackColor, 0xFFFFFF},        {kEnabled, VARIANT_TRUE},      {kOLEDropMode, 0},
                  {kTextColor, 0},               {kDisabledTextColor, 0x808080}, {kBorderColor, 0xC0C0A0},
                  {kDisabledBorderColor, 0xC0C0A0}, {kMousePointer, 0},          {kAutoChiderEnabled, VARIANT_TRUE},
                  {kBorderStyle, 1},             {kBorderShadowColor, 0x808080}, {kCaptionAlignment, 0},
                  {kBevelAngle, 6},              {kTheme, VARIANT_FALSE}};
  // std::hex prints a failing identifier in the same form as the constants above.
  for (const Default& d : defaults) EXPECT_EQ(d.value, GetLong(d.id)) << std::hex << d.id;
  // The caption starts as the name the container gives the instance.
  EXPECT_EQ(L"Control1", GetText(kCaption));
}

TEST_F(FrameTest, SavedPropertiesComeBackAndEnabledIsReadLast) {
  // Each value set here differs from its default, so exactly these keys are written, in
  // WriteProperties' order rather than the order set here.
  SetText(kCaption, L"文件列表");
  Set(kBorderStyle, 4);
  Set(kCaptionAlignment, 2);
  Set(kBevelAngle, 12);
  Set(kBorderShadowColor, 0x123456);
  SetBool(kTheme, true);
  SetBool(kEnabled, false);
  Set(kOLEDropMode, 1);
  auto bag = ComRef<RecordingBag>::Adopt(new RecordingBag);
  ComRef<IPersistPropertyBag> persist = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
  EXPECT_EQ(bag->written, (std::vector<std::wstring>{L"Enabled", L"OLEDropMode", L"Caption", L"BorderStyle",
                                                     L"BorderShadowColor", L"CaptionAlignment", L"BevelAngle",
                                                     L"Theme"}));

  // Clearing the read log makes it record only the load Site performs below.
  bag->read.clear();
  Site(bag.get());
  std::vector<std::wstring> readOrder = kSavedKeys;
  // Entry 1 is Enabled; moving it to the end gives the order ReadProperties reads in, since it
  // reads Enabled last through put_Enabled.
  readOrder.erase(readOrder.begin() + 1);
  readOrder.push_back(L"Enabled");
  EXPECT_EQ(readOrder, bag->read);
  EXPECT_EQ(L"文件列表", GetText(kCaption));
  EXPECT_EQ(4, GetLong(kBorderStyle));
  EXPECT_EQ(2, GetLong(kCaptionAlignment));
  EXPECT_EQ(12, GetLong(kBevelAngle));
  EXPECT_EQ(0x123456, GetLong(kBorderShadowColor));
  EXPECT_EQ(VARIANT_TRUE, GetLong(kTheme));
  EXPECT_EQ(VARIANT_FALSE, GetLong(kEnabled));
  EXPECT_EQ(1, GetLong(kOLEDropMode));
  // The window is disabled only through ApplyEnabled, which acts in user mode, so this relies on
  // the container reporting user mode.
  EXPECT_FALSE(IsWindowEnabled(container.ControlWindow()));
}

// ---- the window

TEST_F(FrameTest, WindowClipsItsChildrenAndTakesNoTabStop) {
  // WS_CLIPCHILDREN keeps the frame's painting off the controls placed inside it; without
  // WS_TABSTOP tabbing passes over the frame.
  const LONG style = GetWindowLongW(container.ControlWindow(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CLIPCHILDREN);
  EXPECT_FALSE(style & WS_TABSTOP);
  ComRef<IOleObject> object = control.As<IOleObject>(IID_IOleObject);
  DWORD status = 0;
  object->GetMiscStatus(DVASPECT_CONTENT, &status);
  // OLEMISC_SIMPLEFRAME tells the container the control holds other controls.
  EXPECT_TRUE(status & OLEMISC_SIMPLEFRAME);
}

TEST_F(FrameTest, FontSubPropertiesChangeTheSurfaceFontAloneWithoutRedrawing) {
  HWND window = container.ControlWindow();
  // Painting now and then validating leaves no pending update, so any update region found later
  // comes from the font changes.
  UpdateWindow(window);
  ValidateRect(window, nullptr);
  SetBool(kFontBold, true);
  SetText(kFontName, L"Arial");
  Variant size;
  size.vt = VT_R4, size.fltVal = 12.0f;
  ASSERT_EQ(S_OK, Put(frame, kFontSize, size).hr);
  // The sub-property setters change the surface copy and call PropertyChanged without refreshing,
  // so nothing is invalidated.
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  EXPECT_EQ(VARIANT_TRUE, GetLong(kFontBold));
  Variant readSize;
  ASSERT_EQ(S_OK, Get(frame, kFontSize, readSize).hr);
  EXPECT_FLOAT_EQ(12.0f, readSize.fltVal);
  // The font the host holds is not the surface's.
  ComRef<IFont> held = GetPicture(frame, kFont).As<IFont>(IID_IFont);
  ASSERT_TRUE(held);
  BOOL bold = TRUE;
  held->get_Bold(&bold);
  // The held font is unchanged: the sub-properties changed only the clone SurfaceFontFromHeld
  // made.
  EXPECT_FALSE(bold);
  BSTR name = nullptr;
  held->get_Name(&name);
  EXPECT_STRNE(L"Arial", name);
  SysFreeString(name);
}

TEST_F(FrameTest, AFontSizeOutOfRangeIsHeldAtTheLargestAndNoNumberChangesNothing) {
  struct Row {
    float put, read;
  };
  // Each row is the size put and the size expected back: NaN is ignored so the 12 put first stays,
  // infinity and 1e30 are clamped to 16384 points, and 20 passes unchanged.
  const Row rows[] = {{std::numeric_limits<float>::quiet_NaN(), 12.0f},
                      {std::numeric_limits<float>::infinity(), 16384.0f},
                      {1e30f, 16384.0f},
                      {20.0f, 20.0f}};
  for (const Row& row : rows) {
    Variant size;
    // Resetting to 12 before each row keeps one row's result from reaching the next, which the NaN
    // row depends on.
    size.vt = VT_R4, size.fltVal = 12.0f;
    ASSERT_EQ(S_OK, Put(frame, kFontSize, size).hr);
    size.fltVal = row.put;
    EXPECT_EQ(S_OK, Put(frame, kFontSize, size).hr) << row.put;
    Variant readSize;
    ASSERT_EQ(S_OK, Get(frame, kFontSize, readSize).hr);
    EXPECT_NEAR(row.read, readSize.fltVal, 0.5) << row.put;  // the font keeps whole quarter points
  }
}

TEST_F(FrameTest, AChangeInsideTheHeldFontReachesTheSurfaceAndRedraws) {
  HWND window = container.ControlWindow();
  UpdateWindow(window);
  ComRef<IFont> held = GetPicture(frame, kFont).As<IFont>(IID_IFont);
  ASSERT_TRUE(held);
  // Changing the held font directly, not through a frame property, must still invalidate the
  // window and show in FontBold, which reads the surface copy.
  held->put_Bold(TRUE);
  EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
  EXPECT_EQ(VARIANT_TRUE, GetLong(kFontBold));
}

TEST_F(FrameTest, CustomPointerShowsTheMouseIcon) {
  ComRef<IPictureDisp> icon = IconPicture();
  ASSERT_EQ(S_OK, PutRef(frame, kMouseIcon, icon.get()).hr);
  Set(kMousePointer, 99);
  HWND window = container.ControlWindow();
  // With kind 99 and an icon set, WM_SETCURSOR over the client area must be handled (TRUE) and
  // leave the icon's handle as the cursor; after kind 0 the cursor must differ from it.
  EXPECT_TRUE(SendMessageW(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(PictureHandle(icon.get()), GetCursor());
  Set(kMousePointer, 0);
  SendMessageW(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(PictureHandle(icon.get()), GetCursor());
}

TEST_F(FrameTest, ClickAndMouseEventsComeFromTheSurface) {
  HWND window = container.ControlWindow();
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
  std::vector<DISPID> ids;
  for (const RecordedEvent& e : container.Events().Events()) ids.push_back(e.id);
  // By the type library's event identifiers, 3, 5 and 1 are MouseDown, MouseUp and Click, raised
  // in that order.
  EXPECT_EQ((std::vector<DISPID>{3, 5, 1}), ids);
  const RecordedEvent& down = container.Events().Events()[0];
  // MouseDown's arguments are button, shift, x and y: 1 for the left button, and the client
  // coordinates 30 and 40 as floats.
  EXPECT_EQ(1, V_I2(&down.args[0]));
  EXPECT_FLOAT_EQ(30.0f, V_R4(&down.args[2]));
  EXPECT_FLOAT_EQ(40.0f, V_R4(&down.args[3]));
}

// ---- drawing

TEST_F(FrameTest, DrawnStylesOutlineTheBorderBelowTheCaptionMiddle) {
  Distinct();
  // With an empty caption no caption box breaks the top line, which then lies at row 0.
  SetText(kCaption, L"");
  // For each style one pixel expected in the border colour and one in the shadow colour, mostly at
  // mid-height y 50; Round is checked only at the top centre.
  struct Row {
    long style;
    POINT red, blue;  // a pixel of each line; (-1, -1) none
  } rows[] = {
      {3, {0, 50}, {1, 50}},                     // Mono: outer in the border colour
      {4, {kWidth - 1, 50}, {0, 50}},             // Bump: the shadow line outside on the left and top
      {1, {kWidth / 2, 0}, {-1, -1}},             // Round
  };
  for (const Row& row : rows) {
    Set(kBorderStyle, row.style);
    auto picture = Draw();
    EXPECT_EQ(kRed, picture->At(row.red.x, row.red.y)) << "style " << row.style;
    if (row.blue.x >= 0) {
      EXPECT_EQ(kBlue, picture->At(row.blue.x, row.blue.y)) << "style " << row.style;
    }
    EXPECT_EQ(kWhite, picture->At(kWidth / 2, kHeight / 2)) << "outlines only";
  }
  // Round corners are cut.
  Set(kBorderStyle, 1);
  EXPECT_EQ(kWhite, Draw()->At(0, 0));
  // 0 and the missing 2 draw nothing.
  for (long style : {0L, 2L}) {
    Set(kBorderStyle, style);
    auto picture = Draw();
    // Over the whole picture no pixel may be in either line colour.
    EXPECT_EQ(0, picture->CountOf(kRed, RECT{0, 0, kWidth, kHeight})) << "style " << style;
    EXPECT_EQ(0, picture->CountOf(kBlue, RECT{0, 0, kWidth, kHeight})) << "style " << style;
  }
}

TEST_F(FrameTest, BorderTopRunsThroughTheMiddleOfTheCaptionLine) {
  Distinct();
  SetText(kCaption, L"Files");
  Set(kBorderStyle, 3);
  const SIZE caption = CaptionSize(L"Files");
  // The top line sits at half the caption's height, through the text's middle: for a caption 16
  // pixels high it is row 8, with back colour in row 7 and the shadow line in row 9; kWidth - 20
  // lies past the box of this short left-aligned caption.
  const int top = caption.cy / 2;
  auto picture = Draw();
  EXPECT_EQ(kRed, picture->At(kWidth - 20, top));
  EXPECT_EQ(kWhite, picture->At(kWidth - 20, top - 1));
  EXPECT_EQ(kBlue, picture->At(kWidth - 20, top + 1));
}

// One alignment value and the name gtest gives that instance.
struct AlignmentCase {
  long alignment;
  const char* name;
};

class FrameCaptionTest : public FrameTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(FrameCaptionTest, CaptionBoxClearsTheBorderAndHoldsTheTextTwoPixelsIn) {
  Distinct();
  Set(kBorderStyle, 3);
  SetText(kCaption, L"Files");
  Set(kCaptionAlignment, GetParam().alignment);
  const SIZE caption = CaptionSize(L"Files");
  const int top = caption.cy / 2;
  int left = 0;
  // The box's left edge: 8 in when left aligned; ending 8 from the right, its width being the
  // text's plus 4, when right aligned; text centred otherwise. A text 30 wide gives a box 158 to
  // 192 right aligned and 85 to 119 centred.
  switch (GetParam().alignment) {
    case 0: left = 8; break;
    case 1: left = kWidth - 8 - caption.cx - 4; break;
    default: left = (kWidth - caption.cx) / 2; break;
  }
  const int right = left + caption.cx + 4;
  auto picture = Draw();
  // The border stops just left of the box and resumes at its right edge; inside, the box is
  // cleared to the back colour.
  EXPECT_EQ(kRed, picture->At(left - 1, top));
  EXPECT_EQ(kWhite, picture->At(left, top));
  EXPECT_EQ(kWhite, picture->At(left + 1, top));
  EXPECT_EQ(kRed, picture->At(right, top));
  EXPECT_EQ(0, picture->CountOf(kBlue, RECT{left, 0, right, caption.cy}));
  // The text starts 2 pixels into the box: no text pixels in its first two columns, several after
  // them.
  EXPECT_EQ(0, picture->CountOf(kBlack, RECT{left, 0, left + 2, caption.cy}));
  EXPECT_GT(picture->CountOf(kBlack, RECT{left + 2, 0, right, caption.cy}), 5);
  // Outside the box no text pixel appears; the two columns right of the box are not checked.
  EXPECT_EQ(0, picture->CountOf(kBlack, RECT{0, 0, left, kHeight}));
  EXPECT_EQ(0, picture->CountOf(kBlack, RECT{right + 2, 0, kWidth, kHeight}));
}

// Runs the caption test once per alignment, naming each instance by its case name.
INSTANTIATE_TEST_SUITE_P(Alignments, FrameCaptionTest,
                         ::testing::Values(AlignmentCase{0, "Left"}, AlignmentCase{1, "Right"},
                                           AlignmentCase{2, "Centre"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, EmptyCaptionDrawsNoBoxAndTheBorderAtTheTop) {
  Distinct();
  Set(kBorderStyle, 3);
  SetText(kCaption, L"");
  auto picture = Draw();
  // Without a caption the top line runs along row 0 across the full width, including where a box
  // would start (8).
  for (int x : {0, 8, 12, kWidth / 2, kWidth - 1}) EXPECT_EQ(kRed, picture->At(x, 0)) << x;
  EXPECT_EQ(0, picture->CountOf(kBlack, RECT{0, 0, kWidth, kHeight}));
}

TEST_F(FrameTest, PictureShowsUnderTheCaptionBoxWhereTheBorderWouldRun) {
  Distinct();
  Set(kBorderStyle, 3);
  SetText(kCaption, L"Files");
  constexpr COLORREF kGreen = RGB(0, 160, 0);
  ComRef<IPictureDisp> picture = BitmapPicture(kWidth, kHeight, kGreen);
  ASSERT_EQ(S_OK, PutRef(frame, kPicture, picture.get()).hr);
  const int top = CaptionSize(L"Files").cy / 2;
  auto drawn = Draw();
  // At the box's start on the top line the picture shows instead of the back colour, while one
  // pixel left of it the border still runs.
  EXPECT_EQ(kGreen, drawn->At(8, top));
  EXPECT_EQ(kRed, drawn->At(7, top));
  EXPECT_EQ(kGreen, drawn->At(kWidth / 2, kHeight / 2));
}

TEST_F(FrameTest, DisabledFrameDrawsInItsDisabledColours) {
  Distinct();
  Set(kBorderStyle, 3);
  Set(kDisabledBorderColor, long(RGB(0, 128, 128)));
  SetText(kCaption, L"Files");
  SetBool(kEnabled, false);
  auto picture = Draw();
  // The left edge at mid-height takes DisabledBorderColor; the caption is drawn in
  // DisabledTextColor, whose default 0x808080 is RGB(128, 128, 128), and no pixel in the normal
  // text colour remains.
  EXPECT_EQ(RGB(0, 128, 128), picture->At(0, kHeight / 2));
  EXPECT_EQ(0, picture->CountOf(kBlack, RECT{0, 0, kWidth, kHeight}));
  EXPECT_GT(picture->CountOf(RGB(128, 128, 128), RECT{0, 0, kWidth, 20}), 5);
}

}  // namespace
}  // namespace albrix::test
