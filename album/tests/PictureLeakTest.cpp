// Showing pictures leaves no GDI objects or windows behind: the viewer (with its DragBox)
// opened, painted, dragged and closed, pictures decoded and fitted, again and again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../controls/base/activex/tests/GuiObjectCount.h"
#include "AlbumControls.h"
#include "ControlPart.h"
#include "DesignData.h"
#include "PictureBox.h"
#include "PictureHelpers.h"
#include "support/TestPicture.h"
#include "frmView.h"
#include "support/Files.h"

namespace albrix::test {
namespace {

// Each test runs in a fresh OLE session with the album's controls added. The viewer needs them for
// its parts.
class PictureLeakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    AddAlbumControls();
  }
  void TearDown() override { OleUninitialize(); }
};

// One full viewer life ends when viewer leaves scope. The viewer shows a 1500 x 1200 picture,
// paints at once, drags on the image surface and double-clicks it.
void ViewOnce() {
  frmView viewer;
  viewer.ShowPicture(FilledPicture(1500, 1200, RGB(0, 0, 255)).get());
  viewer.Show();
  auto& image = viewer.Get<ControlPart>(L"imgPicture");
  RedrawWindow(viewer.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  VARIANT v;
  VariantInit(&v);
  image.Get(L"hwnd", &v);
  // The image part reports its window handle as a VT_I4 property.
  HWND surface = reinterpret_cast<HWND>(static_cast<LONG_PTR>(V_I4(&v)));
  // The press, move and release make a drag from (50, 50) to (80, 20) on the surface. The double
  // click follows at the drop point.
  SendMessageW(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  SendMessageW(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 20));
  SendMessageW(surface, WM_LBUTTONUP, 0, MAKELPARAM(80, 20));
  SendMessageW(surface, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(80, 20));
}

TEST_F(PictureLeakTest, ViewerOpenedDraggedAndClosedAgainAndAgain) {
  // Counting starts only after this first run, so objects created once and kept are not taken for
  // leaks.
  ViewOnce();  // the first showing makes what lives on: window classes, the tooltip window
  GuiObjectCount before = GuiObjectCount::Now();
  ASSERT_GT(before.gdi, 0u);  // the count works here
  // Five more full cycles must bring both GDI and USER counts back to where they were.
  for (int i = 0; i < 5; ++i) ViewOnce();
  GuiObjectCount after = GuiObjectCount::Now();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
}

// One round decodes the GIF and JPEG stamps and fits them, fits a 400 x 300 picture that must be
// shrunk, and decodes 64 bytes of 0x5A whose result is thrown away.
TEST_F(PictureLeakTest, PicturesDecodedAndFittedAgainAndAgain) {
  Form form(DesignData::Parse(L"Form frmTest\nPart pbxImage PictureBox\nWidth = 200\nHeight = 200\nAutoRedraw = True\n"
                              L"ScaleMode = 3\n"));
  form.Load();
  auto& box = form.Get<PictureBox>(L"pbxImage");
  std::string gif = ReadBytes(L"testpictures\\stamp.gif"), jpeg = ReadBytes(L"testpictures\\stamp.jpg");
  auto fitAll = [&] {
    for (const std::string* bytes : {&gif, &jpeg}) {
      ComRef<IPicture> picture = PictureFromBytes({bytes->begin(), bytes->end()});
      FitPicture(picture.get(), box);
    }
    FitPicture(FilledPicture(400, 300, RGB(0, 0, 255)).get(), box);
    PictureFromBytes(std::vector<unsigned char>(64, 0x5A));
  };
  // A warm-up round runs before the count, as in the viewer test.
  fitAll();
  GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < 5; ++i) fitAll();
  // Only GDI objects are compared here; the viewer test also compares USER objects.
  EXPECT_EQ(GuiObjectCount::Now().gdi, before.gdi);
}

}  // namespace
}  // namespace albrix::test
