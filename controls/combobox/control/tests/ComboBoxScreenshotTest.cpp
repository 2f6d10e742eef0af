// The combo box in its looks, drawn side by side as a host draws them and saved as a build
// artefact (SCREENSHOT_FILE): the three styles; the five border styles; hot, pressed,
// disabled, themed and focused; and an open list with its scroll bar, read from the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "ComboBoxTesting.h"
#include "support/BitmapFile.h"
#include "support/DibCanvas.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

constexpr int kColumn = 160, kColumns = 5, kWidth = 150, kHeight = 21, kRowStep = 31;
constexpr COLORREF kHighlight = RGB(0xBA, 0xE3, 0xF5);  // HighLightColor &HF5E3BA
const wchar_t* const kStamps[] = {L"纪念邮票", L"特种邮票", L"生肖邮票 2024", L"普通邮票", L"航空邮票", L"编号邮票",
                                  L"文字邮票", L"小型张",   L"小本票",        L"邮资明信片", L"邮资封",  L"个性化邮票"};

class ComboBoxScreenshotTest : public ComboBoxTest {
 protected:
  void Host(int column) {
    TestContainer::Options options;
    options.show = true;
    options.position = RECT{20 + column * kColumn, 20, 20 + column * kColumn + kWidth, 20 + kHeight};
    control = library.Create(CLSID_vmComboBox);
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    for (const wchar_t* stamp : kStamps) AddItem(stamp);
  }
  void Draw(Canvas& canvas, int column, int row, const std::function<void()>& set) {
    Host(column);
    set();
    auto view = control.As<IViewObject>(IID_IViewObject);
    const RECTL bounds{column * kColumn + 5, row * kRowStep + 5, column * kColumn + 5 + kWidth,
                       row * kRowStep + 5 + kHeight};
    EXPECT_EQ(S_OK, view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), &bounds, nullptr, nullptr, 0));
    container.Unsite();
    control.reset();
  }
  int CountIn(const Canvas& canvas, int column, int row, COLORREF colour) {
    int n = 0;
    for (int y = row * kRowStep + 5; y < row * kRowStep + 5 + kHeight; ++y)
      for (int x = column * kColumn + 5; x < column * kColumn + 5 + kWidth; ++x) n += canvas.Pixel(x, y) == colour;
    return n;
  }
};

TEST_F(ComboBoxScreenshotTest, StylesBordersStatesAndAnOpenList) {
  const long rowHeight = RowHeight();
  const int listHeight = static_cast<int>(10 * rowHeight + 6);
  Canvas canvas(kColumns * kColumn, 3 * kRowStep + listHeight + 15, RGB(236, 233, 216));
  // The three styles.
  Draw(canvas, 0, 0, [this] { PutText(kText, L"纪念邮票"); });
  Draw(canvas, 1, 0, [this] {
    PutLong(kStyle, kSimpleCombo);
    PutText(kText, L"航空邮票");
  });
  Draw(canvas, 2, 0, [this] {
    PutLong(kStyle, kDropDownList);
    PutLong(kListIndex, 1);
  });
  // The five border styles.
  for (long border = 0; border < 5; ++border)
    Draw(canvas, static_cast<int>(border), 1, [this, border] {
      PutLong(kBorderStyle, border);
      PutLong(kListIndex, static_cast<long>(border));
    });
  // Hot, pressed, disabled, themed, focused.
  Draw(canvas, 0, 2, [this] {
    PutLong(kBorderStyle, 2);
    Send(WM_MOUSEMOVE, 0, At(20, 10));
  });
  Draw(canvas, 1, 2, [this] {
    PutText(kText, L"特种邮票");
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));
    ReleaseCapture();
  });
  Draw(canvas, 2, 2, [this] {
    PutLong(kListIndex, 3);
    PutBool(kEnabled, false);
  });
  Draw(canvas, 3, 2, [this] {
    PutBool(kTheme, true);
    PutLong(kListIndex, 4);
  });
  Draw(canvas, 4, 2, [this] {
    PutLong(kStyle, kDropDownList);
    PutLong(kListIndex, 2);
    SetFocus(Window());
  });
  // A focused list style shows its item on the highlight; an unfocused one does not.
  EXPECT_GT(CountIn(canvas, 4, 2, kHighlight), 100);
  EXPECT_EQ(0, CountIn(canvas, 2, 0, kHighlight));

  // An open list with a bar, its current item highlighted.
  Host(0);
  PutLong(kStyle, kDropDownList);
  PutLong(kListIndex, 5);  // the bar starts at the current item, as far as it goes (2): row 3
  HWND list = PressButton();
  ASSERT_TRUE(list);
  RECT bounds{};
  GetWindowRect(list, &bounds);
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  ASSERT_EQ(listHeight, height);
  UpdateWindow(list);
  const WindowCapture shown(list, width, height);
  const int row = static_cast<int>(3 + 3 * rowHeight + rowHeight / 2);
  EXPECT_EQ(kHighlight, shown.At(width / 2, row));
  EXPECT_NE(kHighlight, shown.At(width / 2, static_cast<int>(row + rowHeight)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixelV(canvas.dc(), 5 + x, 3 * kRowStep + 10 + y, shown.At(x, y));
  Send(WM_KEYDOWN, VK_ESCAPE, 0);
  container.Unsite();
  control.reset();

  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(DibPixel(canvas.Pixel(x, y)));
  EXPECT_TRUE(SaveBitmap(SCREENSHOT_FILE, canvas.Width(), canvas.Height(), pixels));
}

}  // namespace
}  // namespace albrix::test
