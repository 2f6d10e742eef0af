// A frame control holding parts of both kinds (a label, buttons, a check box, option buttons,
// a hyperlink label): its Enabled reaches every part it holds, nested frames' parts too; a
// frame saved disabled disables its parts once they exist; its option buttons are a group.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>

#include "ControlPart.h"
#include "TestForm.h"
#include "support/DesignText.h"

namespace albrix::test {
namespace {

// outerSaved is placed right after fraOuter's Height line, so it adds to fraOuter's own saved
// properties and must end with a newline. fraOuter holds lblInside, cmdInside, fraInner (with
// cmdNested and lnkNested), chkInside and optInside(0) and (1). cmdOutside and optOutside sit on
// the form itself.
std::wstring Design(const wchar_t* outerSaved) {
  return std::wstring(LR"(Form frmFrames
ClientWidth = 400
ClientHeight = 300
Part fraOuter VelmoFrame.vmFrame
Left = 10
Top = 10
Width = 300
Height = 200
)") + outerSaved +
         LR"(Part lblInside Label
In = fraOuter
Left = 10
Top = 20
Width = 100
Height = 20
Caption = 说明
Part cmdInside VelmoCommandButton.vmButton
In = fraOuter
Left = 10
Top = 50
Width = 80
Height = 25
Part fraInner VelmoFrame.vmFrame
In = fraOuter
Left = 120
Top = 20
Width = 160
Height = 150
Part cmdNested VelmoCommandButton.vmButton
In = fraInner
Left = 10
Top = 30
Width = 80
Height = 25
Part chkInside VelmoCheckBox.vmCheckBox
In = fraOuter
Left = 10
Top = 80
Width = 100
Height = 20
Part optInside(0) VelmoOptionButton.vmOptionButton
In = fraOuter
Left = 10
Top = 110
Width = 100
Height = 20
Part optInside(1) VelmoOptionButton.vmOptionButton
In = fraOuter
Left = 10
Top = 140
Width = 100
Height = 20
Part lnkNested VelmoHyperlink.vmHyperlink
In = fraInner
Left = 10
Top = 70
Width = 120
Height = 20
Part cmdOutside VelmoCommandButton.vmButton
Left = 10
Top = 250
Width = 80
Height = 25
Part optOutside VelmoOptionButton.vmOptionButton
Left = 120
Top = 250
Width = 100
Height = 20
)";
}

class FrameContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { OleInitialize(nullptr); }
  // The form is destroyed before OleUninitialize, so its controls are released while OLE is still
  // initialized.
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  // design_ is kept as a member, so the text passed to the form as a pointer lives as long as
  // form_.
  void Load(const wchar_t* outerSaved = L"") {
    design_ = Design(outerSaved);
    form_ = std::make_unique<TestForm>(design_.c_str());
    form_->Show();
  }
  ControlPart& Control(const wchar_t* name, int index = -1) { return form_->Get<ControlPart>(name, index); }
  // Expects the control's Get to succeed and reads the result as a bool. Only a VT_BOOL other than
  // VARIANT_FALSE counts as true; any other type counts as false.
  bool Read(const wchar_t* name, const wchar_t* member, int index = -1) {
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(S_OK, Control(name, index).Get(member, &v));
    return V_VT(&v) == VT_BOOL && V_BOOL(&v) != VARIANT_FALSE;
  }
  bool ControlEnabled(const wchar_t* name, int index = -1) { return Read(name, L"Enabled", index); }
  // Writes a bool to a control member through Put, and fails the test at once if the control
  // refuses it.
  void Put(const wchar_t* name, const wchar_t* member, bool value, int index = -1) {
    VARIANT v;
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    ASSERT_EQ(S_OK, Control(name, index).Put(member, v));
  }
  // The label is a runtime part, not a hosted control, so its state is read from its window.
  bool LabelEnabled() { return IsWindowEnabled(form_->Require(L"lblInside").Window()) != FALSE; }

  std::wstring design_;
  std::unique_ptr<TestForm> form_;
};

TEST_F(FrameContainerTest, PartsLiveInTheFramesWindow) {
  Load();
  const HWND outer = Control(L"fraOuter").Window();
  EXPECT_EQ(outer, GetParent(form_->Require(L"lblInside").Window()));
  EXPECT_EQ(outer, GetParent(Control(L"cmdInside").Window()));
  EXPECT_EQ(Control(L"fraInner").Window(), GetParent(Control(L"cmdNested").Window()));
}

TEST_F(FrameContainerTest, DisablingTheFrameDisablesEveryPartItHoldsNestedOnesToo) {
  Load();
  // Disabling fraOuter must reach every part inside it, of both kinds, through fraInner down to
  // cmdNested, whose window is disabled as well. Parts placed on the form stay enabled.
  Put(L"fraOuter", L"Enabled", false);
  EXPECT_FALSE(LabelEnabled());
  EXPECT_FALSE(ControlEnabled(L"cmdInside"));
  EXPECT_FALSE(ControlEnabled(L"fraInner"));
  EXPECT_FALSE(ControlEnabled(L"cmdNested"));
  EXPECT_FALSE(IsWindowEnabled(Control(L"cmdNested").Window()));
  EXPECT_FALSE(ControlEnabled(L"lnkNested"));  // its Enabled is not the standard one: found by name
  EXPECT_FALSE(ControlEnabled(L"chkInside"));
  EXPECT_FALSE(ControlEnabled(L"optInside", 0));
  EXPECT_FALSE(ControlEnabled(L"optInside", 1));
  EXPECT_TRUE(ControlEnabled(L"cmdOutside"));
  EXPECT_TRUE(ControlEnabled(L"optOutside"));

  // Enabling fraOuter again restores each of those parts.
  Put(L"fraOuter", L"Enabled", true);
  EXPECT_TRUE(LabelEnabled());
  EXPECT_TRUE(ControlEnabled(L"cmdInside"));
  EXPECT_TRUE(ControlEnabled(L"cmdNested"));
  EXPECT_TRUE(IsWindowEnabled(Control(L"cmdNested").Window()));
  EXPECT_TRUE(ControlEnabled(L"lnkNested"));
  EXPECT_TRUE(ControlEnabled(L"chkInside"));
  EXPECT_TRUE(ControlEnabled(L"optInside", 1));
}

TEST_F(FrameContainerTest, OptionButtonsInsideTheFrameAreAGroupOfTheirOwn) {
  Load();
  // Trace: optOutside goes on, and then optInside(0) goes on while optOutside stays on, because
  // they are in different groups. optInside(1) going on turns optInside(0) off but leaves
  // optOutside on. Turning optOutside off and on leaves optInside(1) as it was.
  Put(L"optOutside", L"Value", true);
  Put(L"optInside", L"Value", true, 0);
  EXPECT_TRUE(Read(L"optOutside", L"Value"));
  Put(L"optInside", L"Value", true, 1);
  EXPECT_FALSE(Read(L"optInside", L"Value", 0));
  EXPECT_TRUE(Read(L"optOutside", L"Value"));
  Put(L"optOutside", L"Value", false);
  Put(L"optOutside", L"Value", true);
  EXPECT_TRUE(Read(L"optInside", L"Value", 1));
}

TEST_F(FrameContainerTest, WithoutAutoChiderEnabledOnlyTheFrameChanges) {
  Load();
  // With AutoChiderEnabled set False first, disabling fraOuter changes only fraOuter itself.
  Put(L"fraOuter", L"AutoChiderEnabled", false);
  Put(L"fraOuter", L"Enabled", false);
  EXPECT_FALSE(ControlEnabled(L"fraOuter"));
  EXPECT_TRUE(LabelEnabled());
  EXPECT_TRUE(ControlEnabled(L"cmdInside"));
  EXPECT_TRUE(ControlEnabled(L"fraInner"));
  EXPECT_TRUE(ControlEnabled(L"cmdNested"));
}

TEST_F(FrameContainerTest, AFrameSavedDisabledDisablesItsPartsOnceTheyAreMade) {
  // The saved ".Enabled = False" reaches fraOuter before its parts exist. The parts must still end
  // up disabled once they are made, while cmdOutside stays enabled.
  Load(L".Enabled = False\n");
  EXPECT_FALSE(ControlEnabled(L"fraOuter"));
  EXPECT_FALSE(LabelEnabled());
  EXPECT_FALSE(ControlEnabled(L"cmdInside"));
  EXPECT_FALSE(ControlEnabled(L"cmdNested"));
  EXPECT_FALSE(ControlEnabled(L"lnkNested"));
  EXPECT_TRUE(ControlEnabled(L"cmdOutside"));
}

}  // namespace
}  // namespace albrix::test

namespace albrix::test {
namespace {

// Two runtime frames. fraPlain is borderless with back colour &H8C481C&, read as a COLORREF of red
// 0x1C, green 0x48 and blue 0x8C, and it holds a button. fraGroup is white, has a caption, and has
// no BorderStyle line.
const std::wstring kRuntimeFrames =
    FormText(L"frmRuntimeFrames", 300, 200) +
    PartText(L"fraPlain Frame", 10, 10, 100, 60, L"BorderStyle = 0\nBackColor = &H8C481C&\n") +
    PartText(L"cmdInPlain VelmoCommandButton.vmButton", 5, 5, 40, 20, L"In = fraPlain\n") +
    PartText(L"fraGroup Frame", 120, 10, 150, 100, L"BackColor = &HFFFFFF&\nCaption = 分组\n");

// A part's window drawn into a 32-bit memory bitmap through WM_PRINTCLIENT.
class WindowPicture {
 public:
  // A negative height makes a top-down DIB, so row y starts at y * width in the bits. The window
  // paints its client area into the bitmap through WM_PRINTCLIENT. GdiFlush makes sure that
  // drawing has reached the bits before they are read.
  WindowPicture(HWND window, int width, int height) : width_(width) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const DWORD*>(bits);
    old_ = SelectObject(dc_, bitmap_);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    GdiFlush();
  }
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  // The old bitmap is selected back before bitmap_ is deleted, because a bitmap still selected
  // into a DC should not be deleted.
  ~WindowPicture() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // A 32-bit BI_RGB pixel holds blue in the low byte, green in the next and red above that, so the
  // shifts rebuild a COLORREF. x and y must lie inside the picture.
  COLORREF At(int x, int y) const {
    const DWORD p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  int width_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  const DWORD* bits_;
};

class RuntimeFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(kRuntimeFrames.c_str());
    form_->Show();
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  std::unique_ptr<TestForm> form_;
};

TEST_F(RuntimeFrameTest, AFrameHoldsItsPartsAsChildWindows) {
  HWND plain = form_->Require(L"fraPlain").Window();
  EXPECT_EQ(plain, GetParent(form_->Require(L"cmdInPlain").Window()));
  // WS_CLIPCHILDREN keeps the frame's own painting from drawing over the button inside it.
  EXPECT_TRUE(GetWindowLongW(plain, GWL_STYLE) & WS_CLIPCHILDREN);
  form_->Require(L"fraPlain").SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(plain));
}

TEST_F(RuntimeFrameTest, BorderStyleZeroIsItsBackColourAlone) {
  WindowPicture picture(form_->Require(L"fraPlain").Window(), 100, 60);
  // The corners and the middle all show the back colour, so no border is drawn.
  for (POINT p : {POINT{0, 0}, POINT{99, 59}, POINT{50, 30}, POINT{99, 0}}) EXPECT_EQ(RGB(0x1C, 0x48, 0x8C), picture.At(p.x, p.y));
}

TEST_F(RuntimeFrameTest, BorderStyleOneIsAnEtchedGroupBoxWithItsCaption) {
  WindowPicture picture(form_->Require(L"fraGroup").Window(), 150, 100);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(shadow, picture.At(0, 50));                  // the left edge
  EXPECT_EQ(RGB(255, 255, 255), picture.At(75, 50));     // inside
  int captionPixels = 0;
  // Counts the pixels in the caption's area, x from 8 to 59 and the top 14 rows, that are neither
  // the white back nor the border's shadow. More than 5 means caption text was drawn.
  for (int x = 8; x < 60; ++x)
    for (int y = 0; y < 14; ++y) captionPixels += picture.At(x, y) != RGB(255, 255, 255) && picture.At(x, y) != shadow;
  EXPECT_GT(captionPixels, 5);
}

}  // namespace
}  // namespace albrix::test
