// A picture of the view showing an article in the knowledge window's template, kept as a
// build artefact (build/artifacts/webview.bmp, and .png where ImageMagick is installed).
#include <cstdint>

#include "WebViewHost.h"
#include "support/BitmapFile.h"

namespace albrix::test {
namespace {

class WebViewPicture : public WebViewHost {};

TEST_F(WebViewPicture, AnArticleInTheTemplate) {
  NavigateAndWait(A(), L"webA", Template());
  const std::wstring article =
      L"<P><B>小型张</B>是在一张较小的纸上印有一枚或几枚邮票，四周有边纸和图文装饰。</P>"
      L"<P>鉴别小型张时要注意：<BR>一、纸张与刷色；<BR>二、齿孔与边纸；<BR>三、图文装饰是否完整。</P>"
      L"<UL><LI>无齿小型张</LI><LI>有齿小型张</LI></UL>"
      L"<TABLE border=1><TR><TD>名称</TD><TD>发行年份</TD></TR><TR><TD>梅兰芳舞台艺术</TD><TD>1962</TD></TR></TABLE>"
      L"<P>更多内容见 <A href=\"http://example.invalid/\">集邮知识</A>。<FONT color=#CC0000>红色的字</FONT></P>";
  ASSERT_EQ(S_OK, Call(Body(A()).get(), kInnerHtml, DISPATCH_PROPERTYPUT, {Bstr(article)}));
  constexpr int kWidth = 400, kHeight = 300;
  BITMAPINFO info{};
  // The negative height makes a top-down DIB, so pixels[y*kWidth + x] is the point (x, y). With 32
  // bits per pixel and BI_RGB, each pixel is one uint32 and rows have no padding.
  info.bmiHeader = {sizeof info.bmiHeader, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ComRef<IViewObject> drawing;
  A()->QueryInterface(IID_IViewObject, drawing.put_void());
  RECTL bounds{0, 0, kWidth, kHeight};
  ASSERT_EQ(S_OK, drawing->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0));
  // Makes sure the drawing has reached the DIB's memory before it is read through bits.
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(p, p + kWidth * kHeight);
  // The pixels are copied out first, because bits points into the bitmap's memory, which
  // DeleteObject frees.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_TRUE(SaveBitmap(SCREENSHOT_FILE, kWidth, kHeight, pixels));
}

}  // namespace
}  // namespace albrix::test
