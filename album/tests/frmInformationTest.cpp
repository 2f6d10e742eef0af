// The knowledge window in a program that carries the album's resources, each test on its own
// copy of a knowledge database (a connection holds its file exclusively): the sample's, a
// fixture with an empty type, a Null article and articles of several lines, or a broken one.
// The tabs, the list, the articles, the page's refusals, the layout, failures and unloading.
#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "../../controls/base/activex/tests/GuiObjectCount.h"
#include "AlbumWindowTest.h"
#include "AnsiText.h"
#include "AppTitle.h"
#include "Catalogue.h"
#include "ControlPart.h"
#include "DataError.h"
#include "DataFiles.h"
#include "Line.h"
#include "NamedCall.h"
#include "PageProbe.h"
#include "PictureBox.h"
#include "ProgramFolder.h"
#include "RecordsetObject.h"
#include "SampleData.h"
#include "frmInformation.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "support/WindowCapture.h"

namespace albrix::test {
namespace {

// Height of one line box of article text in pixels. InkedLines and the tests number rows by it, so
// pixel row 28 falls in box 2 (28 / 14).
constexpr long kLineHeight = 14;  // 120% of 12 pixels
// Colour of each panel's one-pixel outline, and of the list panel's edge wherever a tab that is
// not set meets it. The layout and tab tests compare pixels with it exactly.
constexpr COLORREF kOutline = RGB(0xB5, 0xBA, 0xCE);

// Exposes the inherited constructor and Form::On, so the fixture can build the window on a chosen
// database path and hook events of its parts.
class KnowledgeWindow : public frmInformation {
 public:
  using frmInformation::frmInformation;
  using Form::On;
};

// The database in the program's data folder. Open copies it into the test's folder before the
// window sees it.
std::wstring SampleDatabase() { return GetDataPath() + L"info.dat"; }
std::wstring FixtureDatabase() { return ProgramFolder() + L"knowledge\\fixture.dat"; }

// The deepest visible window under a point of `window`'s client area, and the point in it.
HWND DeepestAt(HWND window, POINT& at) {
  // Descends one level per pass. Each child that is hit gets the point mapped into its own
  // coordinates. The loop stops when no child lies there (null) or the window itself is hit, so
  // `at` ends up relative to the returned window.
  for (;;) {
    HWND child = ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == window) return window;
    MapWindowPoints(window, child, &at, 1);
    window = child;
  }
}

// Sends a press and a release straight to the window procedure, not through the input queue, so
// the click lands even when the window is not in front. Coordinates are client coordinates of
// `window`.
void Click(HWND window, POINT at) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// EnumChildWindows callback. It sets the bool behind `found` on the first visible child of the
// list's scroll-bar class and returns FALSE to stop the walk; any other window returns TRUE so the
// walk goes on. Class names longer than the buffer are cut and then never match.
BOOL CALLBACK FindVisibleBar(HWND window, LPARAM found) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (wcscmp(name, L"Velmo.vmVSBar") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

// The line boxes (kLineHeight rows each, from the top) that hold ink: dark pixels.
std::vector<long> InkedLines(const std::vector<std::uint32_t>& pixels, int width, int height) {
  // Each row is scanned only up to its first dark pixel, whose three channels sum below 384 (an
  // average under 128). That row's box, y / kLineHeight, is added unless it equals the last one
  // added, so boxes come out ascending without repeats. Dark rows 3, 5 and 30 give boxes 0 and 2.
  std::vector<long> lines;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[y * width + x];
      if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 384) continue;
      if (lines.empty() || lines.back() != y / kLineHeight) lines.push_back(y / kLineHeight);
      break;
    }
  }
  return lines;
}

class frmInformationTest : public AlbumWindowTest {
 protected:
  // Destroys the window before the base teardown, so the window's exclusive hold on the copied
  // database ends while the fixture still exists.
  void TearDown() override {
    window_.reset();
    AlbumWindowTest::TearDown();
  }

  // The window on a copy of `database` ("" for no database at all), shown; `wait` until the
  // page template has completed.
  void Open(const std::wstring& database, bool wait = true) {
    // An empty path skips the copy. The window then opens on a path in the temporary folder where
    // no file exists, which the Missing case relies on.
    if (!database.empty()) {
      ASSERT_TRUE(CopyFileW(database.c_str(), Database().c_str(), FALSE));
    }
    window_ = std::make_unique<KnowledgeWindow>(Database());
    // Hooked before Show so the template's first DocumentComplete is counted; the wait below needs
    // exactly one.
    window_->On(L"webInfo", L"DocumentComplete", [this](PartEvent&) { ++documents_; });
    window_->Show();
    ASSERT_TRUE(window_->Loaded());
    if (wait) PumpUntil([&] { return documents_ == 1; }, "the page template did not complete");
  }
  // Every test uses this one file name inside its own temporary folder, so copies never collide
  // between tests.
  std::wstring Database() const { return folder_ / L"info.dat"; }

  ControlPart& Part(const wchar_t* name, int index = -1) const { return window_->Get<ControlPart>(name, index); }
  IDispatch* View() const { return Part(L"webInfo").Object(); }
  HWND ViewWindow() const { return Part(L"webInfo").Window(); }

  // The record set the list shows; none when it holds none.
  RecordsetPtr Listed() const {
    VARIANT records;
    VariantInit(&records);
    Part(L"DataList1").Get(L"Records", &records);
    // Anything but an object, such as an empty VARIANT when no record set is bound, yields a null
    // pointer. The VARIANT is cleared either way.
    RecordsetPtr listed = V_VT(&records) == VT_DISPATCH ? RecordsetOf(V_DISPATCH(&records)) : nullptr;
    VariantClear(&records);
    return listed;
  }
  std::vector<std::wstring> Captions() const {
    std::vector<std::wstring> captions;
    RecordsetPtr listed = Listed();
    if (!listed) return captions;
    // Walks the record set from Move(0) to Eof and takes field 1 of each record as the caption.
    // This moves the cursor of the list's own record set.
    for (listed->Move(0); !listed->Eof(); listed->MoveNext()) captions.push_back(listed->Fields().Item(1).Value().AsText());
    return captions;
  }
  bool ListBarShown() const {
    bool found = false;
    // Searches every descendant of the list's window for a visible scroll bar of the list's class.
    EnumChildWindows(Part(L"DataList1").Window(), FindVisibleBar, reinterpret_cast<LPARAM>(&found));
    return found;
  }
  bool TabSet(int index) const {
    VARIANT value;
    VariantInit(&value);
    Part(L"optTab", index).Get(L"Value", &value);
    // True only for a VARIANT_TRUE boolean. Any other type, including a read left empty, counts as
    // not set.
    return V_VT(&value) == VT_BOOL && V_BOOL(&value) == VARIANT_TRUE;
  }

  // A mouse click on tab `index`, in the middle of its picture.
  void ClickTab(int index) { Click(Part(L"optTab", index).Window(), {30, 14}); }
  // A mouse click on row `row` of the list.
  void ChooseTopic(int row) {
    // Takes rows as 19 pixels high and clicks 9 pixels into the row, 40 from the left, so row 1
    // becomes (40, 28). The deepest visible child under that point is the window that gets the
    // click.
    POINT at{40, static_cast<long>(row) * 19 + 9};
    HWND target = DeepestAt(Part(L"DataList1").Window(), at);
    Click(target, at);
  }

  std::wstring PageHtml() const {
    ComRef<IDispatch> body = NamedCall(NamedCall(View()).Object(L"Document").get()).Object(L"body");
    VARIANT html;
    VariantInit(&html);
    NamedCall(body.get()).Get(L"innerHTML", {}, &html);
    // A non-string result becomes "?", which matches no expected text, so a missing body fails the
    // comparison instead of the read.
    std::wstring text = V_VT(&html) == VT_BSTR ? std::wstring(V_BSTR(&html), SysStringLen(V_BSTR(&html))) : L"?";
    VariantClear(&html);
    return text;
  }
  // The lines of the article pane's page that show text, in the pane's size.
  std::vector<long> PageLines() const {
    // The pane is drawn at its current size, so text past its bottom edge yields no boxes.
    const int width = Part(L"webInfo").Width(), height = Part(L"webInfo").Height();
    return InkedLines(ViewPixels(View(), width, height), width, height);
  }

  void Resize(long width, long height) { ResizeClient(window_->Window(), width, height); }

  TempFolder folder_;
  std::unique_ptr<KnowledgeWindow> window_;
  int documents_ = 0;
};

TEST_F(frmInformationTest, TabZeroListsEveryTopicAndEachOtherTabTheTopicsOfItsType) {
  Open(SampleDatabase());
  const TsvTable info = SampleTable("info.tsv");
  // Tab 0 comes first and again last. The first visit checks the state the window opens in; the
  // last checks the return from tab 5.
  for (int tab : {0, 1, 2, 3, 4, 5, 0}) {
    SCOPED_TRACE(tab);
    // Tab 0 is clicked only when it is not already set, so the opening state is checked as the
    // window leaves it.
    if (tab != 0 || !TabSet(0)) ClickTab(tab);
    // Expected captions come from the sample table in file order: every row for tab 0, otherwise
    // the rows whose third column, read as a number, equals the tab.
    std::vector<std::wstring> expected;
    for (const auto& row : info.rows)
      if (tab == 0 || std::stoi(*row[2]) == tab) expected.push_back(Cell(row, 1));
    EXPECT_EQ(Captions(), expected);
    // The sample has 25 topics, five for each of the five types.
    EXPECT_EQ(expected.size(), tab == 0 ? 25u : 5u);
    for (int other = 0; other < 6; ++other) EXPECT_EQ(TabSet(other), other == tab) << other;
    // The chosen tab lies above its row: the window's first child.
    EXPECT_EQ(GetWindow(window_->Window(), GW_CHILD), Part(L"optTab", tab).Window());
    EXPECT_EQ(ListBarShown(), tab == 0) << "22 rows fit the list";
  }
  // The whole walk raised no message box.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(frmInformationTest, ATypeWithoutTopicsListsNothingAndShowsNoBar) {
  Open(FixtureDatabase());
  // Tab 1 has two topics in the fixture, so the list holds rows before tab 3 empties it.
  ClickTab(1);
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"三行", L"一行"}));
  ClickTab(3);
  // Even a type without topics binds a record set to the list; it just has no records.
  ASSERT_TRUE(Listed());
  EXPECT_EQ(Listed()->RecordCount(), 0);
  EXPECT_FALSE(ListBarShown());
  ChooseTopic(0);  // no row to choose
  // Clicking the empty list must leave the article pane blank.
  EXPECT_EQ(PageLines().size(), 0u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(frmInformationTest, AChosenTopicShowsItsArticleOneLinePerLineBreak) {
  Open(FixtureDatabase());
  EXPECT_TRUE(PageLines().empty()) << "the template alone shows nothing";
  ClickTab(1);
  ChooseTopic(0);  // "甲", "乙" and "丙" on lines of their own
  // The page's HTML is printed on failure to show how the breaks came out.
  EXPECT_EQ(PageLines(), (std::vector<long>{0, 1, 2})) << ToAnsi(PageHtml());
  std::wstring html = PageHtml();
  // Lower-cased so the comparison does not depend on the case in which the page writes out the br
  // tag.
  std::transform(html.begin(), html.end(), html.begin(), towlower);
  EXPECT_EQ(html, L"甲<br>乙<br>丙");

  ChooseTopic(1);  // one paragraph without a line break
  EXPECT_EQ(PageLines().size(), 1u);
  // A single paragraph leaves no raw CRLF in the page.
  EXPECT_EQ(PageHtml().find(L"\r\n"), std::wstring::npos);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(frmInformationTest, ANullArticleShowsAnEmptyPage) {
  Open(FixtureDatabase());
  ClickTab(1);
  // A topic with text is shown first, so the emptiness checked after tab 2 is a change from a
  // filled page, not the template's blank state.
  ChooseTopic(0);
  ASSERT_FALSE(PageLines().empty());
  ClickTab(2);
  ChooseTopic(0);
  EXPECT_TRUE(PageLines().empty());
  EXPECT_EQ(PageHtml(), L"");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(frmInformationTest, AnArticleTallerThanThePaneIsCutWithoutAScrollBar) {
  Open(FixtureDatabase());
  ClickTab(4);
  ChooseTopic(0);
  // Sixty lines, of which those the pane holds show, from the first on.
  const long whole = Part(L"webInfo").Height() / kLineHeight;
  const auto lines = PageLines();
  ASSERT_GE(static_cast<long>(lines.size()), whole);
  // The visible boxes must run 0, 1, 2 and on without a gap, so the article is drawn from its
  // first line.
  for (long i = 0; i < whole; ++i) EXPECT_EQ(lines[i], i);
  ComRef<IDispatch> body = NamedCall(NamedCall(View()).Object(L"Document").get()).Object(L"body");
  VARIANT height;
  VariantInit(&height);
  NamedCall(body.get()).Get(L"scrollHeight", {}, &height);
  // The body is at least sixty line boxes tall, 840 pixels, so the text really overflows the pane.
  EXPECT_GE(V_I4(&height), 60 * kLineHeight);
  // Neither scroll-bar style is set on the pane's window.
  EXPECT_FALSE(GetWindowLongW(ViewWindow(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
}

// The platform hands the wheel to the window with the focus (here the list, where the topic
// was chosen): the article under the pointer scrolls all the same.
TEST_F(frmInformationTest, AWheelMessageForTheFocusedListScrollsTheArticleUnderThePointer) {
  Open(FixtureDatabase());
  ClickTab(4);
  ChooseTopic(0);
  // The chosen topic left the focus outside the article pane; the assertion makes sure of that.
  const HWND focus = GetFocus();
  ASSERT_NE(focus, ViewWindow());
  RECT pane;
  GetWindowRect(ViewWindow(), &pane);
  // A wheel message carries the pointer in screen coordinates, hence the centre of the pane's
  // window rectangle. A negative delta is one notch toward the user, which scrolls down.
  PostMessageW(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA),
               MAKELPARAM((pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2));
  const auto top = [&] {
    ComRef<IDispatch> body = NamedCall(NamedCall(View()).Object(L"Document").get()).Object(L"body");
    VARIANT value;
    VariantInit(&value);
    NamedCall(body.get()).Get(L"scrollTop", {}, &value);
    // -1 stands for a scrollTop that is not a 32-bit integer, so the wait keeps waiting.
    return V_VT(&value) == VT_I4 ? V_I4(&value) : -1;
  };
  PumpUntil([&] { return top() > 0; }, "the article did not scroll");
  // Scrolling must not move the focus away from the list.
  EXPECT_EQ(GetFocus(), focus);
}

TEST_F(frmInformationTest, ATopicChosenBeforeTheTemplateCompletesShowsWhenItDoes) {
  // false: returns without waiting for the template to complete.
  Open(FixtureDatabase(), false);
  ClickTab(1);
  ChooseTopic(0);
  EXPECT_EQ(documents_, 0) << "the template came too soon for this test";
  // Once the template completes, the topic chosen earlier must appear without a second click.
  PumpUntil([&] { return documents_ == 1; }, "the page template did not complete");
  EXPECT_EQ(PageLines(), (std::vector<long>{0, 1, 2}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(frmInformationTest, DraggingAndRightClickingTheArticleSelectNothingAndOpenNoMenu) {
  Open(FixtureDatabase());
  ClickTab(1);
  ChooseTopic(1);
  // Makes sure a failed drag cannot come from an empty pane.
  ASSERT_EQ(PageLines().size(), 1u);
  EXPECT_FALSE(DragSelects(View(), ViewWindow(), 6));
  EXPECT_FALSE(MenuOpens(ViewWindow()));
  // Still one line: neither the drag nor the right click changed the page.
  EXPECT_EQ(PageLines().size(), 1u);
}

struct SizeRow {
  long width, height;
};

class KnowledgeLayoutTest : public frmInformationTest, public ::testing::WithParamInterface<SizeRow> {};

TEST_P(KnowledgeLayoutTest, ResizingLaysOutThePanelsAndReturnsToTabZeroAndItsFullList) {
  Open(SampleDatabase());
  // Tab 3 shows five topics first, so the return to tab 0 with all 25 can be seen after the
  // resize.
  ClickTab(3);
  ASSERT_EQ(Captions().size(), 5u);
  const long w = GetParam().width, h = GetParam().height;
  Resize(w, h);
  ASSERT_EQ(window_->ScaleWidth(), w);
  ASSERT_EQ(window_->ScaleHeight(), h);
  EXPECT_TRUE(TabSet(0));
  EXPECT_FALSE(TabSet(3));
  EXPECT_EQ(Captions().size(), 25u);
  EXPECT_EQ(GetWindow(window_->Window(), GW_CHILD), Part(L"optTab", 0).Window());

  auto& list = window_->Get<PictureBox>(L"pbxDirFrame", 0);
  auto& page = window_->Get<PictureBox>(L"pbxDirFrame", 1);
  // Both panels get the client height less 80. The article panel starts at (383, 30) and leaves 30
  // pixels on the right. At 900 by 650 it is 487 by 570, and the web view inside it 477 by 560.
  EXPECT_EQ(list.Height(), h - 80);
  EXPECT_EQ(page.Left(), 383);
  EXPECT_EQ(page.Top(), 30);
  EXPECT_EQ(page.Width(), w - 30 - 383);
  EXPECT_EQ(page.Height(), h - 80);
  EXPECT_EQ(Part(L"DataList1").Height(), list.Height() - 10);
  auto& view = Part(L"webInfo");
  EXPECT_EQ(view.Left(), 5);
  EXPECT_EQ(view.Top(), 5);
  EXPECT_EQ(view.Width(), page.Width() - 10);
  EXPECT_EQ(view.Height(), page.Height() - 10);
  auto& bar = window_->Get<PictureBox>(L"Picture1");
  EXPECT_EQ(bar.Top(), h - bar.Height());
  EXPECT_EQ(bar.Width(), w);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(window_->Get<Line>(L"Line1", i).X2, w);
  auto& exit = Part(L"cmdExit");
  // The close button keeps 300 pixels between its right edge and the window's.
  EXPECT_EQ(exit.Left(), w - exit.Width() - 300);

  // Each panel's outline, one pixel wide, in its last column and row too.
  UpdateWindow(window_->Window());
  for (int i = 0; i < 2; ++i) {
    auto& panel = window_->Get<PictureBox>(L"pbxDirFrame", i);
    // Repainted at once so GetPixel reads the panel's fresh drawing.
    RedrawWindow(panel.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(panel.Window());
    const long right = panel.Width() - 1, bottom = panel.Height() - 1;
    // The left, right and bottom edges, at their midpoints, must carry the outline (right = width
    // - 1 and bottom = height - 1 are the last column and row), and (2, 2) inside must be white.
    EXPECT_EQ(GetPixel(dc, 0, bottom / 2), kOutline);
    EXPECT_EQ(GetPixel(dc, right, bottom / 2), kOutline);
    EXPECT_EQ(GetPixel(dc, right / 2, bottom), kOutline);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0xFF, 0xFF, 0xFF));
    ReleaseDC(panel.Window(), dc);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KnowledgeLayoutTest, ::testing::Values(SizeRow{900, 650}, SizeRow{700, 480}));

TEST_F(frmInformationTest, TheSetTabOpensIntoTheListPanelWhileTheOthersContinueItsEdge) {
  Open(SampleDatabase());
  ClickTab(2);
  HWND window = window_->Window();
  // Brought to the top and repainted so the capture holds this window's own pixels.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  WindowCapture shown(window, window_->ScaleWidth(), window_->ScaleHeight());
  // The list panel's top row, where the tabs meet the panel.
  const long edge = window_->Get<PictureBox>(L"pbxDirFrame", 0).Top();
  for (int tab = 0; tab < 6; ++tab) {
    SCOPED_TRACE(tab);
    const auto& part = Part(L"optTab", tab);
    const long middle = part.Left() + part.Width() / 2;
    // Twenty pixels left of each tab's middle on that row: the set tab, 2, opens into the panel
    // and shows white, and every other tab shows the outline.
    EXPECT_EQ(shown.At(middle - 20, edge), tab == 2 ? RGB(0xFF, 0xFF, 0xFF) : kOutline);
    // Its label, drawn in the picture: dark strokes on the light tab.
    int strokes = 0;
    // Dark pixels (channel sum below 400) are counted on the tab's face, 12 pixels in from each
    // side, from 6 below its top to 2 above the edge. More than 10 means a label was drawn.
    for (long y = part.Top() + 6; y < edge - 2; ++y)
      for (long x = part.Left() + 12; x < part.Left() + part.Width() - 12; ++x) {
        const COLORREF c = shown.At(x, y);
        strokes += GetRValue(c) + GetGValue(c) + GetBValue(c) < 400;
      }
    EXPECT_GT(strokes, 10);
  }
}

// Missing, not a database, or without the topics table.
struct BrokenRow {
  const char* name;
  int kind;
};

class BrokenDatabaseTest : public frmInformationTest, public ::testing::WithParamInterface<BrokenRow> {};

TEST_P(BrokenDatabaseTest, SaysSoOnceListsNothingAndClosesCleanly) {
  std::wstring source;
  // Kind 0 leaves the source empty, so no file exists. Kind 1 writes plain text where the database
  // should be. Kind 2 has Open copy a build file in its place.
  if (GetParam().kind == 1) {
    HANDLE file = CreateFileW(Database().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // 27 is the length of the text, written without a terminator.
    WriteFile(file, "no database here, just text", 27, &written, nullptr);
    CloseHandle(file);
  } else if (GetParam().kind == 2) {
    source = SampleBuildFile("JT.db");
  }
  Open(source);
  // The message may come only after Show returns, so it is pumped for.
  PumpUntil([&] { return !Boxes().empty(); }, "no message");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(Boxes()[0].text.empty());
  if (GetParam().kind == 0) {
    // Only when the file is missing must the message name its full path.
    EXPECT_NE(Boxes()[0].text.find(Database()), std::wstring::npos) << ToAnsi(Boxes()[0].text);
  }
  EXPECT_EQ(Boxes()[0].title, GetAppTitle());
  EXPECT_TRUE(Boxes()[0].warningIcon);
  EXPECT_TRUE(Captions().empty());
  EXPECT_FALSE(ListBarShown());

  // After the failure, every other tab, a resize and a click on the list must raise no second
  // message and fill no list.
  for (int tab = 1; tab < 6; ++tab) ClickTab(tab);
  Resize(800, 560);
  ChooseTopic(0);
  EXPECT_TRUE(Captions().empty());
  Click(Part(L"cmdExit").Window(), {5, 5});
  PumpUntil([&] { return !window_->Loaded(); }, "the window stayed");
  // Still the single message from opening: closing raised none.
  EXPECT_EQ(Boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Databases, BrokenDatabaseTest,
                         ::testing::Values(BrokenRow{"Missing", 0}, BrokenRow{"NotADatabase", 1},
                                           BrokenRow{"WithoutTopics", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmInformationTest, TheWindowHoldsItsDatabaseUntilTheCloseButtonUnloadsIt) {
  Open(SampleDatabase());
  Connection other;
  // While the window is open it holds the copy exclusively, so a second connection fails with
  // DataError.
  EXPECT_THROW(other.Open(kConnectionString + Database(), L"", L""), DataError);
  Click(Part(L"cmdExit").Window(), {5, 5});
  PumpUntil([&] { return !window_->Loaded(); }, "the window stayed");
  // Unloading through the close button lets another connection open the file.
  EXPECT_NO_THROW(other.Open(kConnectionString + Database(), L"", L""));
}

TEST_F(frmInformationTest, OpeningReadingAndClosingAgainAndAgainLeavesNoGuiObjects) {
  const auto readOnce = [&] {
    Open(SampleDatabase());
    // Open waits for the counter to reach 1, so it is zeroed for the next round.
    documents_ = 0;
    for (int tab : {2, 5}) {
      ClickTab(tab);
      ChooseTopic(1);
    }
    // Paints the whole window so objects made while drawing are counted too.
    RedrawWindow(window_->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Click(Part(L"cmdExit").Window(), {5, 5});
    PumpUntil([&] { return !window_->Loaded(); }, "the window stayed");
    window_.reset();
  };
  readOnce();  // the first showing makes what lives on: window classes, fonts, the tooltip window
  const GuiObjectCount before = GuiObjectCount::Now();
  // A zero count would make the comparison below prove nothing.
  ASSERT_GT(before.gdi, 0u);
  // Five more rounds must leave both the GDI and the USER counts exactly at the first measure.
  for (int i = 0; i < 5; ++i) readOnce();
  const GuiObjectCount after = GuiObjectCount::Now();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
  EXPECT_TRUE(Boxes().empty());
}

// A picture of the window with an article shown, kept as a build artefact.
TEST_F(frmInformationTest, Picture) {
  Open(SampleDatabase());
  ClickTab(2);
  ChooseTopic(0);
  // Makes sure the saved picture holds an article, not a blank pane.
  ASSERT_FALSE(PageLines().empty());
  EXPECT_TRUE(SaveWindowPicture(window_->Window(), SCREENSHOT_FILE));
}

}  // namespace
}  // namespace albrix::test
