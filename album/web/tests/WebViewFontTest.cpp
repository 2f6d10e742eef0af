// The HTML view's fonts: a page of thousands of font sizes, painted from top to bottom, holds
// only a bounded number of GDI objects and gives every one back when its window closes.
#include "../../../controls/base/activex/tests/GuiObjectCount.h"
#include "FontCache.h"
#include "WebViewHost.h"

namespace albrix::test {
namespace {

class WebViewFontTest : public WebViewHost {
 protected:
  // A window of its own with one view showing `url`, shown and painted.
  std::unique_ptr<HostForm> Open(const std::wstring& url) {
    auto form = std::make_unique<HostForm>(
        DesignData::Parse(L"Form frmFonts\nClientWidth = 600\nClientHeight = 400\n"
                          L"Part web Albrix.WebView\nLeft = 0\nTop = 0\nWidth = 580\nHeight = 380\n"));
    bool completed = false;
    form->On(L"web", L"DocumentComplete", [&](PartEvent&) { completed = true; });
    form->Show();
    ControlPart& view = form->Get<ControlPart>(L"web");
    EXPECT_EQ(S_OK, Call(view.Object(), kNavigate, DISPATCH_METHOD, {Bstr(url)}));
    PumpUntil([&] { return completed; });
    UpdateWindow(view.Window());
    return form;
  }
};

TEST_F(WebViewFontTest, FiveThousandFontSizesHoldFewGdiObjectsAndGiveThemBackOnClose) {
  std::string html = "<html><body>";
  for (int size = 1; size <= 5000; ++size) html += "<span style=\"font-size:" + std::to_string(size) + "px\">x</span> ";
  const std::wstring sizes = Serve(html + "</body></html>");
  const std::wstring oneFont = L"about:<p>one font</p>";
  Open(oneFont).reset();  // what the first window of its kind keeps for good
  const DWORD before = GuiObjectCount::Now().gdi;
  const DWORD shown = [&] {
    auto form = Open(oneFont);
    return GuiObjectCount::Now().gdi;
  }();
  EXPECT_EQ(GuiObjectCount::Now().gdi, before);

  auto form = Open(sizes);
  const HWND window = form->Get<ControlPart>(L"web").Window();
  ComRef<IDispatch> body = Body(form->Get<ControlPart>(L"web").Object());
  const long height = GetLong(body.get(), kScrollHeight);
  ASSERT_GT(height, 380 * 10);
  DWORD most = 0;
  for (long top = 0; top < height; top += 300) {
    ASSERT_EQ(S_OK, Call(body.get(), kScrollTop, DISPATCH_PROPERTYPUT, {Long(top)}));
    UpdateWindow(window);
    most = std::max(most, GuiObjectCount::Now().gdi);
  }
  EXPECT_LE(most, shown + FontCache::kLiveFonts);
  body = ComRef<IDispatch>();
  form.reset();
  EXPECT_EQ(GuiObjectCount::Now().gdi, before);
}

}  // namespace
}  // namespace albrix::test
