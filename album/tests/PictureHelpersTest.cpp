// Picture decoding, fitting into a picture box, and the inverted resize bar.
#include <gtest/gtest.h>
#include <olectl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "DesignData.h"
#include "Form.h"
#include "GdiObject.h"
#include "PictureBox.h"
#include "PictureHelpers.h"
#include "support/Files.h"
#include "support/MessageBoxes.h"
#include "support/TestPicture.h"

namespace albrix::test {
namespace {

// The three colours the decoded stamps and the filled test pictures are checked against.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// Each channel may differ by at most 23, so lossy decoding still matches. For example, RGB(240,
// 10, 8) is near red (differences 15, 10, 8), but RGB(230, 0, 0) is not (difference 25).
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) < 24 && std::abs(GetGValue(a) - GetGValue(b)) < 24 &&
         std::abs(GetBValue(a) - GetBValue(b)) < 24;
}

// Copies the file's bytes into the vector form that PictureFromBytes takes.
std::vector<unsigned char> FileBytes(const wchar_t* name) {
  std::string bytes = ReadBytes(std::wstring(L"testpictures\\") + name);
  return {bytes.begin(), bytes.end()};
}

// Renders a picture at its own size into a memory bitmap and reads pixels back.
class Rendered {
 public:
  // size_ is declared first, so PicturePixels fills it before the body sizes the bitmap. The
  // bitmap is compatible with the screen, so GetPixel reads colours in the screen's format.
  explicit Rendered(IPicture* picture) : size_(PicturePixels(picture)) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_.reset(CreateCompatibleBitmap(screen, size_.cx, size_.cy));
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_.get());
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    // IPicture sizes run upward in HIMETRIC, so the source starts at y = h with height -h. This
    // turns the picture upright in the device context.
    picture->Render(dc_, 0, 0, size_.cx, size_.cy, 0, h, w, -h, nullptr);
  }
  // Puts the old bitmap back before the DC goes. The bitmap is then no longer selected when
  // bitmap_ is destroyed after this body.
  ~Rendered() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  SIZE Size() const { return size_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  SIZE size_;
  HDC dc_;
  GdiObject<HBITMAP> bitmap_;
  HGDIOBJ old_;
};

class PictureFromBytesTest : public ::testing::Test {
 protected:
  // Every test gets its own OLE session and box recorder. TearDown drops the recorder before OLE
  // is shut down.
  void SetUp() override {
    OleInitialize(nullptr);
    boxes_ = std::make_unique<MessageBoxes>();
  }
  void TearDown() override {
    boxes_.reset();
    OleUninitialize();
  }
  const std::vector<ShownBox>& shownBoxes() const { return boxes_->Shown(); }
  std::unique_ptr<MessageBoxes> boxes_;
};

// All three stamp formats must decode to the same 40 x 30 picture, red near the top left and blue
// near the bottom right, without showing any message.
TEST_F(PictureFromBytesTest, DecodesGifJpegAndBitmapBytes) {
  for (const wchar_t* name : {L"stamp.gif", L"stamp.jpg", L"stamp.bmp"}) {
    SCOPED_TRACE(FromAnsi(ToAnsi(name)));
    std::vector<unsigned char> bytes = FileBytes(name);
    ASSERT_GT(bytes.size(), 20u);
    ComRef<IPicture> picture = PictureFromBytes(bytes);
    ASSERT_TRUE(picture);
    Rendered rendered(picture.get());
    EXPECT_EQ(rendered.Size().cx, 40);
    EXPECT_EQ(rendered.Size().cy, 30);
    EXPECT_TRUE(Near(rendered.At(5, 5), kRed));
    EXPECT_TRUE(Near(rendered.At(32, 24), kBlue));
  }
  EXPECT_TRUE(shownBoxes().empty());
}

// Reads the program's CUSTOM resource 101 from the executable, loaded as data only.
TEST_F(PictureFromBytesTest, ProgramsPlaceholderIsAGifOf200By120) {
  HMODULE program = LoadLibraryExW(L"Albrix.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(101), L"CUSTOM");
  ASSERT_NE(found, nullptr);
  auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(program, found)));
  // The bytes are copied out before FreeLibrary, because the locked resource memory belongs to the
  // module's mapping.
  std::vector<unsigned char> bytes(data, data + SizeofResource(program, found));
  FreeLibrary(program);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "GIF");
  ComRef<IPicture> picture = PictureFromBytes(bytes);
  ASSERT_TRUE(picture);
  Rendered rendered(picture.get());
  EXPECT_EQ(rendered.Size().cx, 200);
  EXPECT_EQ(rendered.Size().cy, 120);
  EXPECT_TRUE(Near(rendered.At(5, 5), RGB(0xF4, 0xF1, 0xEA)));
}

// The filler bytes are i * 37 + 11 kept to 8 bits (11, 48, 85, ...). Like the single 0x42 byte,
// they give no picture and no box.
TEST_F(PictureFromBytesTest, GarbageGivesNoPictureAndNoMessage) {
  std::vector<unsigned char> garbage(300);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 37 + 11);
  EXPECT_FALSE(PictureFromBytes(garbage));
  EXPECT_FALSE(PictureFromBytes({0x42}));
  EXPECT_TRUE(shownBoxes().empty());
}

// Only empty input shows a box: one warning with the text checked below.
TEST_F(PictureFromBytesTest, EmptyArrayWarnsAndGivesNoPicture) {
  EXPECT_FALSE(PictureFromBytes({}));
  ASSERT_EQ(shownBoxes().size(), 1u);
  EXPECT_EQ(shownBoxes()[0].text, L"图像生成失败！");
  EXPECT_TRUE(shownBoxes()[0].warningIcon);
}

ComRef<IPicture> BluePicture(int width, int height) { return FilledPicture(width, height, kBlue); }

// Runs each fitting case under ScaleMode 1 and 3. The box has no border, so its 200 x 200 drawing
// area and the expected pixel rectangles are the same in both modes.
class FitPictureTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<Form>(DesignData::Parse(
        L"Form frmTest\nClientWidth = 300\nClientHeight = 300\n"
        L"Part pbxImage PictureBox\nLeft = 10\nTop = 10\nWidth = 200\nHeight = 200\nBorderStyle = 0\n"
        L"AutoRedraw = True\nBackColor = &HFFFFFF&\nScaleMode = " +
        std::to_wstring(GetParam()) + L"\n"));
    form_->Load();
    box_ = &form_->Get<PictureBox>(L"pbxImage");
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  // Reads the box's own DC, which AutoRedraw keeps drawn.
  COLORREF At(int x, int y) const { return GetPixel(box_->hDC(), x, y); }
  // The painted area: the bounding box of the blue pixels.
  RECT Painted() const {
    // Starts inverted (left 200, right -1), so if no pixel is blue the result has a negative
    // width.
    RECT r{200, 200, -1, -1};
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (At(x, y) == kBlue) r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                                    std::max<LONG>(r.bottom, y + 1)};
    return r;
  }
  std::unique_ptr<Form> form_;
  PictureBox* box_ = nullptr;
};

// Checks width and height instead of right and bottom, so a failure names the size directly.
void ExpectRect(const RECT& r, LONG left, LONG top, LONG width, LONG height) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right - r.left, width);
  EXPECT_EQ(r.bottom - r.top, height);
}

// 400 x 300 scales by 200 / 400 to 200 x 150 and is centred down by (200 - 150) / 2 = 25. Row 10
// lies above it and stays white.
TEST_P(FitPictureTest, LargerPictureIsShrunkToTheBoxKeepingItsShape) {
  EXPECT_TRUE(FitPicture(BluePicture(400, 300).get(), *box_));
  ExpectRect(Painted(), 0, 25, 200, 150);
  EXPECT_EQ(At(100, 10), kWhite);
}

// Height decides here: 400 goes down to 200, so the width becomes 50 and is centred at (200 - 50)
// / 2 = 75.
TEST_P(FitPictureTest, TallerPictureIsShrunkToTheBoxHeight) {
  EXPECT_TRUE(FitPicture(BluePicture(100, 400).get(), *box_));
  ExpectRect(Painted(), 75, 0, 50, 200);
}

// FitPicture returns false when nothing is shrunk. 100 x 50 lands at (200 - 100) / 2 = 50 and (200
// - 50) / 2 = 75.
TEST_P(FitPictureTest, SmallerPictureIsCentredUnscaled) {
  EXPECT_FALSE(FitPicture(BluePicture(100, 50).get(), *box_));
  ExpectRect(Painted(), 50, 75, 100, 50);
}

// An exact fit counts as not shrunk and fills the whole box.
TEST_P(FitPictureTest, PictureOfTheBoxSizeIsNotShrunk) {
  EXPECT_FALSE(FitPicture(BluePicture(200, 200).get(), *box_));
  ExpectRect(Painted(), 0, 0, 200, 200);
}

// The second, smaller picture must show alone, with no blue left from the full-box one.
TEST_P(FitPictureTest, FittingClearsWhatWasThere) {
  FitPicture(BluePicture(200, 200).get(), *box_);
  FitPicture(BluePicture(100, 50).get(), *box_);
  ExpectRect(Painted(), 50, 75, 100, 50);
}

// A null picture returns false and leaves the earlier drawing untouched.
TEST_P(FitPictureTest, NoPictureLeavesTheBoxAsItWas) {
  FitPicture(BluePicture(100, 50).get(), *box_);
  EXPECT_FALSE(FitPicture(nullptr, *box_));
  ExpectRect(Painted(), 50, 75, 100, 50);
}

INSTANTIATE_TEST_SUITE_P(ScaleModes, FitPictureTest, ::testing::Values(1, 3));

}  // namespace
}  // namespace albrix::test
