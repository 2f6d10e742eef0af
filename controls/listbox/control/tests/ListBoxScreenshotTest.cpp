// The list box in its looks, drawn side by side as a host draws them and saved as a build
// artefact (SCREENSHOT_FILE): the three styles with Chinese items; the four focus styles,
// focused; scrolled, disabled and themed.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ListBoxTesting.h"
#include "support/BitmapFile.h"
#include "support/DibCanvas.h"

namespace albrix::test {
namespace {

constexpr int kColumn = 170, kColumns = 4, kRows = 3;
const wchar_t* const kStamps[] = {L"纪念邮票", L"特种邮票", L"生肖邮票 2024", L"普通邮票", L"航空邮票",
                                  L"编号邮票", L"文字邮票", L"小型张",     L"小本票",   L"邮资明信片"};

class ListBoxScreenshotTest : public ListBoxTest {
 protected:
  // Hosts one control in the look and draws it into its cell of the canvas.
  void Draw(Canvas& canvas, int column, int row, const std::function<void()>& set) {
    const long height = HeightForRows(6);
    TestContainer::Options options;
    options.show = true;
    options.position = RECT{20 + column * kColumn, 20, 20 + column * kColumn + 160, 20 + height};
    control = library.Create(CLSID_vmListBox);
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    for (const wchar_t* stamp : kStamps) AddItem(stamp);
    set();
    auto view = control.As<IViewObject>(IID_IViewObject);
    const RECTL bounds{column * kColumn + 5, static_cast<LONG>(row * (height + 10) + 5),
                       column * kColumn + 5 + ClientSize().cx, static_cast<LONG>(row * (height + 10) + 5 + ClientSize().cy)};
    EXPECT_EQ(S_OK, view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.dc(), &bounds, nullptr, nullptr, 0));
    container.Unsite();
    control.reset();
  }
  void Focus(long focusStyle) {
    PutLong(kFocusStyle, focusStyle);
    PutLong(kListIndex, 1);
    SetFocus(Window());
  }
};

TEST_F(ListBoxScreenshotTest, StylesFocusStylesScrolledDisabledAndThemed) {
  const int height = static_cast<int>(HeightForRows(6));
  Canvas canvas(kColumns * kColumn, kRows * (height + 10), RGB(236, 233, 216));
  // The three styles.
  Draw(canvas, 0, 0, [this] { PutLong(kListIndex, 2); });
  Draw(canvas, 1, 0, [this] {
    PutLong(kStyle, kCheck);
    SetSelected(0, true);
    SetSelected(2, true);
    PutLong(kListIndex, 1);
  });
  Draw(canvas, 2, 0, [this] {
    PutLong(kStyle, kMultipleSelect);
    for (const long i : {1L, 2L, 4L}) SetSelected(i, true);
  });
  // The four focus styles, focused.
  for (long focusStyle = 0; focusStyle < 4; ++focusStyle)
    Draw(canvas, static_cast<int>(focusStyle), 1, [this, focusStyle] { Focus(focusStyle); });
  // Scrolled, disabled, themed.
  Draw(canvas, 0, 2, [this] {
    PutLong(kTopIndex, 4);
    PutLong(kListIndex, 6);
  });
  Draw(canvas, 1, 2, [this] {
    PutLong(kStyle, kCheck);
    SetSelected(1, true);
    PutBool(kEnabled, false);
  });
  Draw(canvas, 2, 2, [this] {
    PutBool(kTheme, true);
    PutLong(kListIndex, 3);
  });
  Draw(canvas, 3, 2, [this] {
    PutBool(kTheme, true);
    PutLong(kStyle, kCheck);
    SetSelected(2, true);
  });

  // The focused Rectangle list frames its current row; the one without a mark does no
  const COLORREF border = RGB(0x58, 0x58, 0x58);
  const auto framed = [&](int column) {
    int n = 0;
    for (int y = height + 10 + 5 + 3; y < 2 * (height + 10) - 10; ++y)
      for (int x = column * kColumn + 5 + 2; x < column * kColumn + 5 + 130; ++x) n += canvas.Pixel(x, y) == border;
    return n;
  };
  EXPECT_GT(framed(1), 100);
  EXPECT_EQ(0, framed(3));

  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(DibPixel(canvas.Pixel(x, y)));
  EXPECT_TRUE(SaveBitmap(SCREENSHOT_FILE, canvas.Width(), canvas.Height(), pixels));
}

}  // namespace
}  // namespace albrix::test
