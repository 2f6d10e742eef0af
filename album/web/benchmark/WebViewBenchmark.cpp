// Prints how long the HTML view takes to lay out and paint an article in the knowledge
// window's template at 360 px, against DrawTextW(DT_WORDBREAK) of the same text with the
// same font in the same rectangle, measured in the same run; and how long it takes to lay out
// tables nested 10, 20 and 30 deep against the same text in the rows of one table (the
// ratio should stay under 2). Not a test: figures only.
//   web_benchmark   (reads data\info.dat beside the program)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "Connection.h"
#include "DataError.h"
#include "DataFiles.h"
#include "HtmlPage.h"
#include "Recordset.h"
#include "ViewLoad.h"
#include "support/Stopwatch.h"

namespace albrix {
namespace {

constexpr int kRounds = 20;
constexpr int kWidth = 360;
const char kTemplate[] =
    "<html><head><style>A{ COLOR: #000000; TEXT-DECORATION: none } A:Hover{ COLOR: #FF0000 } BODY{ border:0px; "
    "overflow:hidden; FONT-FAMILY: 宋体; FONT-SIZE: 12px; line-height: 120%; }</style></head>"
    "<body leftmargin=0 topmargin=0></body></html>";

double Best(const std::function<void()>& work) { return test::Best(kRounds, work); }

std::wstring Replace(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::wstring::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The text a reader sees: tags dropped, line breaks kept.
std::wstring PlainText(const std::wstring& html) {
  std::wstring text;
  bool inTag = false;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == L'<') {
      std::wstring tag = html.substr(i, 4);
      for (wchar_t& c : tag) c = static_cast<wchar_t>(towupper(c));
      if (tag == L"<BR>" || tag.compare(0, 3, L"<P>") == 0) text += L"\r\n";
      inTag = true;
    } else if (html[i] == L'>') {
      inTag = false;
    } else if (!inTag) {
      text += html[i];
    }
  }
  return text;
}

std::wstring LongestArticle() {
  Connection connection;
  connection.Open(
      L"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Mode=Share Deny Read|Share Deny "
      L"Write;Data Source=" +
          GetDataPath() + L"info.dat",
      L"", L"");
  Recordset records;
  records.Open(L"select text from info", connection);
  std::wstring longest;
  for (; !records.Eof(); records.MoveNext()) {
    std::wstring text = records.Fields().Item(0L).Value().AsText();
    if (text.size() > longest.size()) longest = text;
  }
  return Replace(longest, L"\r\n", L"<BR>");
}

std::wstring Fixture() {
  const std::wstring sentence = L"邮票是邮资凭证，集邮者按国家、年代和题材收集整理，编成邮集，并在展览中交流。";
  std::wstring text;
  while (text.size() < 5000) text += sentence;
  text.resize(5000);
  return text;
}

void Measure(const char* name, const std::wstring& body) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, 4000);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HtmlPage page;
  page.Load(kTemplate);
  page.SetBodyHtml(body);
  const RECT bounds{0, 0, kWidth, 4000};
  const double view = Best([&] {
    page.LayOut(kWidth);
    page.Paint(dc, bounds, 0, nullptr);
  });
  const double parsed = Best([&] {
    page.SetBodyHtml(body);
    page.Paint(dc, bounds, 0, nullptr);
  });
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpyW(lf.lfFaceName, L"宋体");
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  const std::wstring text = PlainText(body);
  const double baseline = Best([&] {
    RECT r = bounds;
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
  });
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  std::printf(
      "%-16s %5zu chars  layout+paint %7.3f ms  with parsing %7.3f ms  DrawTextW %7.3f ms  ratio %.2f (goal <= 3)\n",
      name, text.size(), view, parsed, baseline, view / baseline);
}

// A sentence at each level of tables nested `depth` deep, or in each of `depth` rows of one.
std::string Tables(int depth, bool nested) {
  const std::string sentence = "Stamps of the year, 邮票年册 " + std::to_string(depth) + ", sheets and blocks ";
  std::string html = "<html><body>";
  if (nested) {
    for (int i = 0; i < depth; ++i) html += "<table><tr><td>" + sentence;
    for (int i = 0; i < depth; ++i) html += "</td></tr></table>";
  } else {
    html += "<table>";
    for (int i = 0; i < depth; ++i) html += "<tr><td>" + sentence + "</td></tr>";
    html += "</table>";
  }
  return html + "</body></html>";
}

void MeasureNesting(int depth) {
  HtmlPage nested, flat;
  const std::string nestedHtml = Tables(depth, true);
  nested.LayOut(kWidth);  // from here on a page loads at this width
  const double loaded = Best([&] { nested.Load(nestedHtml); });  // parsed and laid out once
  flat.Load(Tables(depth, false));
  const double deep = Best([&] { nested.LayOut(kWidth); });
  const double one = Best([&] { flat.LayOut(kWidth); });
  std::printf(
      "tables %2d deep   layout %7.3f ms  one table of %2d rows %7.3f ms  ratio %.2f (goal < 2)  "
      "parsed and laid out %7.3f ms\n",
      depth, deep, depth, one, deep / one, loaded);
}

}  // namespace
}  // namespace albrix

int main() {
  using namespace albrix;
  std::setvbuf(stdout, nullptr, _IONBF, 0);  // each figure as soon as it is measured
  std::wstring article;
  try {
    article = LongestArticle();
  } catch (const DataError&) {
    std::printf("data\\info.dat beside the program cannot be read\n");
    return 1;
  }
  Measure("longest article", article);
  Measure("5,000 characters", Fixture());
  for (int depth : {10, 20, 30}) MeasureNesting(depth);
  bench::MeasureHeavyPage(16u << 20);
  bench::MeasurePictureBurst(1000);
  return 0;
}
