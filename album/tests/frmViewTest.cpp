// The picture viewer on a picture larger than the screen, and on a small one.
#include <gtest/gtest.h>
#include <olectl.h>

#include <cmath>
#include <memory>
#include <string>

#include "AlbumControls.h"
#include "ControlPart.h"
#include "GdiObject.h"
#include "PictureBox.h"
#include "support/TestPicture.h"
#include "frmView.h"

namespace albrix::test {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0);
constexpr long kEdge = 10;  // 150 twips at 96 pixels per inch

// A picture: blue, with a yellow square of 10 pixels at its top left corner.
ComRef<IPicture> Picture(int width, int height) { return FilledPicture(width, height, kBlue, 10, kYellow); }

long GetLong(ControlPart& part, const wchar_t* member) {
  VARIANT v;
  VariantInit(&v);
  part.Get(member, &v);
  VariantChangeType(&v, &v, 0, VT_I4);
  return V_VT(&v) == VT_I4 ? V_I4(&v) : -12345;
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    AddAlbumControls();
  }
  void TearDown() override {
    viewer_.reset();
    OleUninitialize();
  }
  void Open(int width, int height) {
    viewer_ = std::make_unique<frmView>();
    viewer_->ShowPicture(Picture(width, height).get());
    viewer_->Show();
    image_ = &viewer_->Get<ControlPart>(L"imgPicture");
    VARIANT v;
    VariantInit(&v);
    image_->Get(L"hwnd", &v);
    surface_ = reinterpret_cast<HWND>(static_cast<LONG_PTR>(V_I4(&v)));
  }
  void Drag(int dx, int dy) {
    SendMessageW(surface_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    SendMessageW(surface_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100 + dx, 100 + dy));
    SendMessageW(surface_, WM_LBUTTONUP, 0, MAKELPARAM(100 + dx, 100 + dy));
  }
  static void Click(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // The picture as the viewer paints it, read back from a memory bitmap.
  COLORREF PaintedAt(int x, int y) const {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, image_->Width(), image_->Height()));
    ReleaseDC(nullptr, screen);
    COLORREF colour;
    {
      Selection selected(dc, bitmap.get());
      SendMessageW(surface_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
      colour = GetPixel(dc, x, y);
    }
    DeleteDC(dc);
    return colour;
  }
  long Width() const { return viewer_->ScaleWidth(); }
  long Height() const { return viewer_->ScaleHeight(); }

  std::unique_ptr<frmView> viewer_;
  ControlPart* image_ = nullptr;
  HWND surface_ = nullptr;
};

TEST_F(ViewerTest, LargePictureShowsAtItsOwnSizeCentred) {
  Open(2000, 1500);
  ASSERT_TRUE(viewer_->Loaded());
  RECT window;
  GetWindowRect(viewer_->Window(), &window);
  EXPECT_EQ(window.right - window.left, Width());  // borderless: outer size is inner size
  EXPECT_EQ(image_->Width(), 2000);
  EXPECT_EQ(image_->Height(), 1500);
  EXPECT_EQ(image_->Left(), (Width() - 2000) / 2);
  EXPECT_EQ(image_->Top(), (Height() - 1500) / 2);
  EXPECT_EQ(GetLong(*image_, L"MaxX"), kEdge);
  EXPECT_EQ(GetLong(*image_, L"MinX"), Width() - 2000 - kEdge);
  EXPECT_EQ(GetLong(*image_, L"MaxY"), kEdge);
  EXPECT_EQ(GetLong(*image_, L"MinY"), Height() - 1500 - kEdge);
  EXPECT_EQ(PaintedAt(5, 5), kYellow);
  EXPECT_EQ(PaintedAt(1990, 1490), kBlue);
}

TEST_F(ViewerTest, ACentredPictureRoundsHalfAPixelToEven) {
  // An odd difference: the half pixel goes to the even neighbour, below zero too.
  Open(1999, 1497);
  const long dx = Width() - 1999, dy = Height() - 1497;
  ASSERT_NE(dx % 2, 0);
  EXPECT_EQ(image_->Left(), std::lrint(dx / 2.0)) << dx;
  EXPECT_EQ(image_->Top(), std::lrint(dy / 2.0)) << dy;
}

TEST_F(ViewerTest, LargePictureDragsTo150TwipsInsideEachEdge) {
  Open(2000, 1500);
  Drag(3000, 3000);  // towards the bottom right: the top left edges stop inside the window
  EXPECT_EQ(image_->Left(), kEdge);
  EXPECT_EQ(image_->Top(), kEdge);
  Drag(-4000, -4000);  // towards the top left: the far edges stop inside the window
  EXPECT_EQ(image_->Left() + image_->Width(), Width() - kEdge);
  EXPECT_EQ(image_->Top() + image_->Height(), Height() - kEdge);
  Drag(25, -30);
  EXPECT_EQ(image_->Left() + image_->Width(), Width() - kEdge + 25);
  EXPECT_EQ(image_->Top() + image_->Height(), Height() - kEdge);
  EXPECT_TRUE(viewer_->Loaded());  // dragging is not closing
}

TEST_F(ViewerTest, SmallPictureStaysCentred) {
  Open(120, 80);
  long left = image_->Left(), top = image_->Top();
  EXPECT_EQ(left, (Width() - 120) / 2);
  Drag(50, 50);
  EXPECT_EQ(image_->Left(), left);
  EXPECT_EQ(image_->Top(), top);
}

TEST_F(ViewerTest, ClickBesideThePictureCloses) {
  Open(120, 80);
  Click(surface_, 10, 10);
  EXPECT_TRUE(viewer_->Loaded());
  Click(viewer_->Get<PictureBox>(L"pbxBack").Window(), 5, 5);
  EXPECT_FALSE(viewer_->Loaded());
}

TEST_F(ViewerTest, DoubleClickOnThePictureCloses) {
  Open(2000, 1500);
  SendMessageW(surface_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 50));
  EXPECT_FALSE(viewer_->Loaded());
  EXPECT_FALSE(IsWindow(surface_));
}

// The catalogue shows the viewer modally and goes on once it is closed. The click comes
// from a timer of this thread, into the viewer's window of this thread.
BOOL CALLBACK ClickBesideInViewer(HWND window, LPARAM clicked) {
  char cls[32] = {};
  GetClassNameA(window, cls, sizeof cls);
  HWND back = std::string(cls) == "AlbrixForm" && IsWindowVisible(window) ? GetWindow(window, GW_CHILD) : nullptr;
  if (!back) return TRUE;
  SendMessageW(back, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(back, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  *reinterpret_cast<bool*>(clicked) = true;
  return FALSE;
}

void CALLBACK ClickBeside(HWND, UINT, UINT_PTR timer, DWORD) {
  bool clicked = false;
  EnumThreadWindows(GetCurrentThreadId(), ClickBesideInViewer, reinterpret_cast<LPARAM>(&clicked));
  if (clicked) KillTimer(nullptr, timer);
}

TEST_F(ViewerTest, ModalViewerReturnsWhenClosed) {
  auto viewer = std::make_unique<frmView>();
  viewer->ShowPicture(Picture(2000, 1500).get());
  SetTimer(nullptr, 0, 50, ClickBeside);
  viewer->ShowModal();
  EXPECT_FALSE(viewer->Loaded());
}

}  // namespace
}  // namespace albrix::test
