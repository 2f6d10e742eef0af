// The catalogue window: choosing a type, searching and sorting its issues.
#include <algorithm>
#include <functional>

#include "CatalogueWindowTesting.h"
#include "PProfile.h"
#include "DataFiles.h"
#include "NamedCall.h"

namespace albrix::test {
namespace {

// The sample is loaded once on first use and shared by every test in this file.
const SampleList& JT() {
  static const SampleList list = SampleList::Of("JT");
  return list;
}

// The JT issues the predicate keeps, in id order.
std::vector<long> Where(const std::function<bool(const SampleIssue&)>& keep) {
  std::vector<const SampleIssue*> kept;
  for (const SampleIssue& issue : JT().issues)
    if (keep(issue)) kept.push_back(&issue);
  std::sort(kept.begin(), kept.end(), [](auto* a, auto* b) { return a->id < b->id; });
  return IdsOf(kept);
}

std::vector<long> AllJT() {
  return Where([](const SampleIssue&) { return true; });
}

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }
// The year is the first four characters of source column 3, and the quantity is source column 4
// read as a 64-bit number.
int Year(const SampleIssue& issue) { return std::stoi(issue.Text(3).substr(0, 4)); }
long long Quantity(const SampleIssue& issue) { return std::stoll(issue.Text(4)); }

class CatalogueTypeTest : public CatalogueWindowTest {};

TEST_F(CatalogueTypeTest, TheTypesAreOfferedInFileOrderWithNoneChosen) {
  std::vector<std::wstring> names, bases;
  ReadIniSection(L"LIST", names, bases, GetDataPath() + L"Type.dat");
  ASSERT_EQ(LongOf(L"cmbTypeList", L"ListCount"), static_cast<long>(names.size()));
  for (long i = 0; i < static_cast<long>(names.size()); ++i) {
    VARIANT index, text;
    V_VT(&index) = VT_I4;
    V_I4(&index) = i;
    VariantInit(&text);
    // Each list entry is fetched through the combo's List property with a VT_I4 index;
    // VariantClear then frees the returned string.
    ASSERT_EQ(NamedCall(Control(L"cmbTypeList").Object()).Get(L"List", {index}, &text), S_OK);
    EXPECT_EQ(std::wstring(V_BSTR(&text)), names[i]);
    VariantClear(&text);
  }
  EXPECT_EQ(LongOf(L"cmbTypeList", L"ListIndex"), -1);

  // A new window after one with a type open starts the same.
  ChooseType(kJT);
  // Assigning destroys the old window after the new one is built. The checks that follow need the
  // new window to start with no type and no stored copy, whatever the old one had open.
  window_ = std::make_unique<frmData>();
  window_->Show();
  EXPECT_EQ(LongOf(L"cmbTypeList", L"ListCount"), static_cast<long>(names.size()));
  EXPECT_EQ(LongOf(L"cmbTypeList", L"ListIndex"), -1);
  EXPECT_EQ(Control(L"cmbTypeList").Tag(), L"-1");
  EXPECT_EQ(LongOf(L"pbxBox", L"Enabled"), 0);
  EXPECT_FALSE(HasRecords());
  EXPECT_EQ(RestoredCopies(), 0);
}

TEST_F(CatalogueTypeTest, ChoosingATypeListsItsIssuesInIdOrderAndEnablesTheConditions) {
  ChooseType(kJT);
  EXPECT_EQ(ListedIds(), AllJT());
  EXPECT_NE(LongOf(L"pbxBox", L"Enabled"), 0);
  // The type list's Tag holds "0" once JT is open and "-1" while no type is open.
  EXPECT_EQ(Control(L"cmbTypeList").Tag(), L"0");
  EXPECT_EQ(RestoredCopies(), 1);
  ChooseType(kBN);
  EXPECT_EQ(ListedIds().size(), SampleList::Of("BN").issues.size());
  // Switching types keeps exactly one restored copy, the open type's, and destroying the window
  // removes it.
  EXPECT_EQ(RestoredCopies(), 1) << "the copy of the type left is gone";
  window_.reset();
  EXPECT_EQ(RestoredCopies(), 0);
}

TEST_F(CatalogueTypeTest, AMissingFileWarnsAndReturnsToTheOpenType) {
  // Choosing WG first, with no type open, shows the warning and leaves the window with no type.
  ChooseType(kWG);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text,
            L"数据文件暂不存在！如果您手中有相关资料，欢迎您提供给作者，让我们共同打造一款信息全面的集邮软件！");
  EXPECT_EQ(boxes_.Shown()[0].title, L"Albrix");
  EXPECT_TRUE(boxes_.Shown()[0].warningIcon);
  EXPECT_EQ(LongOf(L"cmbTypeList", L"ListIndex"), -1);
  EXPECT_FALSE(HasRecords());
  EXPECT_EQ(LongOf(L"pbxBox", L"Enabled"), 0);

  ChooseType(kJT);
  ChooseType(kWG);
  // With JT open, the missing WG warns and puts the selection, list and conditions back to JT.
  EXPECT_EQ(LongOf(L"cmbTypeList", L"ListIndex"), kJT);
  EXPECT_EQ(ListedIds(), AllJT());
  EXPECT_EQ(RestoredCopies(), 1);
  EXPECT_NE(LongOf(L"pbxBox", L"Enabled"), 0);
}

// Declared ahead so SearchRow's fill functions can take the fixture.
class CatalogueSearchTest;

// One search case: what names the test, fill sets the window's fields, and keep is the predicate
// giving the expected ids.
struct SearchRow {
  const char* what;
  std::function<void(CatalogueSearchTest&)> fill;
  std::function<bool(const SampleIssue&)> keep;
};

class CatalogueSearchTest : public CatalogueWindowTest, public ::testing::WithParamInterface<SearchRow> {
 public:
  using CatalogueWindowTest::SetText;
  void Check(const wchar_t* name) { PutLong(name, L"Value", 1); }
};

TEST_P(CatalogueSearchTest, ListsWhatTheSourceHolds) {
  ChooseType(kJT);
  GetParam().fill(*this);
  Search();
  // No message box may appear for a valid search; the first box's text is printed if one does.
  EXPECT_TRUE(boxes_.Shown().empty()) << (boxes_.Shown().empty() ? "" : ToAnsi(boxes_.Shown()[0].text));
  const std::vector<long> expected = Where(GetParam().keep);
  EXPECT_EQ(ListedIds(), expected);
}

// Quantity fields count in units of 10000: "4000" keeps quantities of 40000000 and more, "500"
// keeps up to 5000000, and "5" to "10" keeps 50000 to 100000. Year bounds are inclusive. The
// apostrophe rows require quotes to match as plain text, so the injected name matches no issue.
INSTANTIATE_TEST_SUITE_P(
    Conditions, CatalogueSearchTest,
    ::testing::Values(
        SearchRow{"NameContained", [](CatalogueSearchTest& t) { t.SetText(L"cmbName", -1, L"熊猫"); },
                  [](const SampleIssue& i) { return Contains(i.Text(2), L"熊猫"); }},
        SearchRow{"NameExact",
                  [](CatalogueSearchTest& t) {
                    t.SetText(L"cmbName", -1, L"兰花");
                    t.Check(L"chkMatchName");
                  },
                  [](const SampleIssue& i) { return i.Text(2) == L"兰花"; }},
        SearchRow{"NumberContained", [](CatalogueSearchTest& t) { t.SetText(L"cmbNumber", -1, L"T1"); },
                  [](const SampleIssue& i) { return Contains(i.Text(1), L"T1"); }},
        SearchRow{"NumberExact",
                  [](CatalogueSearchTest& t) {
                    t.SetText(L"cmbNumber", -1, L"T3");
                    t.Check(L"chkMatchNumber");
                  },
                  [](const SampleIssue& i) { return i.Text(1) == L"T3"; }},
        SearchRow{"Designer", [](CatalogueSearchTest& t) { t.SetText(L"cmbSeJi", -1, L"国庆"); },
                  [](const SampleIssue& i) { return Contains(i.Text(5), L"国庆"); }},
        SearchRow{"FromYear", [](CatalogueSearchTest& t) { t.SetText(L"cmbYear", 0, L"2000"); },
                  [](const SampleIssue& i) { return Year(i) >= 2000; }},
        SearchRow{"ToYear", [](CatalogueSearchTest& t) { t.SetText(L"cmbYear", 1, L"1980"); },
                  [](const SampleIssue& i) { return Year(i) <= 1980; }},
        SearchRow{"BothYears",
                  [](CatalogueSearchTest& t) {
                    t.SetText(L"cmbYear", 0, L"1990");
                    t.SetText(L"cmbYear", 1, L"1995");
                  },
                  [](const SampleIssue& i) { return Year(i) >= 1990 && Year(i) <= 1995; }},
        SearchRow{"FromQuantity", [](CatalogueSearchTest& t) { t.SetText(L"txtNumber", 0, L"4000"); },
                  [](const SampleIssue& i) { return Quantity(i) >= 40000000; }},
        SearchRow{"ToQuantity", [](CatalogueSearchTest& t) { t.SetText(L"txtNumber", 1, L"500"); },
                  [](const SampleIssue& i) { return Quantity(i) <= 5000000; }},
        SearchRow{"BothQuantities",
                  [](CatalogueSearchTest& t) {
                    t.SetText(L"txtNumber", 0, L"500");
                    t.SetText(L"txtNumber", 1, L"1000");
                  },
                  [](const SampleIssue& i) { return Quantity(i) >= 5000000 && Quantity(i) <= 10000000; }},
        SearchRow{"FreeCondition", [](CatalogueSearchTest& t) { t.SetText(L"cmbOther", -1, L"全套枚数=6"); },
                  [](const SampleIssue& i) { return i.Text(9) == L"6"; }},
        SearchRow{"NameWithYears",
                  [](CatalogueSearchTest& t) {
                    t.SetText(L"cmbName", -1, L"组");
                    t.SetText(L"cmbYear", 0, L"1980");
                    t.SetText(L"cmbYear", 1, L"1999");
                  },
                  [](const SampleIssue& i) { return Contains(i.Text(2), L"组") && Year(i) >= 1980 && Year(i) <= 1999; }},
        SearchRow{"YearsWithQuantities",
                  [](CatalogueSearchTest& t) {
                    t.SetText(L"cmbYear", 0, L"1990");
                    t.SetText(L"cmbYear", 1, L"1995");
                    // "5" and "10" become 50000 and 100000 under the 10000 scaling.
                    t.SetText(L"txtNumber", 0, L"5");
                    t.SetText(L"txtNumber", 1, L"10");
                  },
                  [](const SampleIssue& i) {
                    return Year(i) >= 1990 && Year(i) <= 1995 && Quantity(i) >= 50000 && Quantity(i) <= 100000;
                  }},
        SearchRow{"NameWithApostrophes", [](CatalogueSearchTest& t) { t.SetText(L"cmbName", -1, L"'森林'"); },
                  [](const SampleIssue& i) { return Contains(i.Text(2), L"'森林'"); }},
        SearchRow{"InjectedName", [](CatalogueSearchTest& t) { t.SetText(L"cmbName", -1, L"' or '1'='1"); },
                  [](const SampleIssue&) { return false; }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CatalogueWindowTest, TheApostropheIssueIsInTheSample) {
  // Exactly one sample name contains an apostrophe, so the apostrophe search row checks a real
  // match rather than an empty list.
  EXPECT_EQ(Where([](const SampleIssue& i) { return Contains(i.Text(2), L"'"); }).size(), 1u);
}

TEST_F(CatalogueWindowTest, ABlankSearchAsksAndNoKeepsTheListWhileYesListsAll) {
  ChooseType(kJT);
  SetText(L"cmbName", -1, L"熊猫");
  Search();
  const std::vector<long> pandas = ListedIds();
  ASSERT_LT(pandas.size(), AllJT().size());
  // Spaces alone count as no condition, so the search asks first.
  SetText(L"cmbName", -1, L"  ");
  boxes_.Answer(IDNO);
  Search();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, L"您没有输入任何条件值，是否需要显示该种邮品的全部记录?");
  EXPECT_EQ(boxes_.Shown()[0].title, L"条件查询");
  EXPECT_TRUE(boxes_.Shown()[0].yesNo);
  EXPECT_TRUE(boxes_.Shown()[0].questionIcon);
  EXPECT_EQ(ListedIds(), pandas);
  boxes_.Answer(IDYES);
  Search();
  // The recorded boxes accumulate, so the second search's question makes two.
  EXPECT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(ListedIds(), AllJT());
}

TEST_F(CatalogueWindowTest, ABadFreeConditionShowsTheProvidersTextAndKeepsTheList) {
  ChooseType(kJT);
  // An unknown column makes the data provider fail. Its error text, which names the column, is
  // shown in a plain OK box, and the full list stays.
  SetText(L"cmbOther", -1, L"no_such_column=1");
  Search();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_TRUE(boxes_.Shown()[0].onlyOk);
  EXPECT_FALSE(boxes_.Shown()[0].anyIcon);
  EXPECT_EQ(boxes_.Shown()[0].title, L"Albrix");
  EXPECT_TRUE(Contains(boxes_.Shown()[0].text, L"no_such_column")) << ToAnsi(boxes_.Shown()[0].text);
  EXPECT_EQ(ListedIds(), AllJT());
}

TEST_F(CatalogueWindowTest, YearAndQuantityFieldsTakeOnlyDigitsAndBackspace) {
  ChooseType(kJT);
  Type(L"cmbYear", 0, L"19a9");
  EXPECT_EQ(Text(L"cmbYear", 0), L"199");
  // Traced key by key: 5 is kept, "." and "x" are dropped, the backspace deletes the 5, and 7 is
  // kept, leaving "7".
  Type(L"txtNumber", 1, L"5.x\b7");
  EXPECT_EQ(Text(L"txtNumber", 1), L"7");
}

TEST_F(CatalogueWindowTest, APastedYearThatIsNotDigitsIsRefusedWithAWarning) {
  ChooseType(kJT);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char text[] = "19a9";
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  memcpy(GlobalLock(memory), text, sizeof text);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
  HWND field = Control(L"cmbYear", 0).Window();
  SendMessageW(field, WM_SETFOCUS, 0, 0);
  BYTE keys[256];
  GetKeyboardState(keys);
  // Ctrl is marked pressed in the thread's keyboard state, so the key-down of V and the Ctrl+V
  // character 0x16 reach the field as a paste, bypassing the per-character filter.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(field, WM_KEYDOWN, 'V', 1);
  SendMessageW(field, WM_CHAR, 0x16, 1);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  SendMessageW(field, WM_KEYUP, 'V', 1);
  // The paste puts the non-digit year in the field, so the refusal must come from the search
  // itself, with a warning naming 发行年份 and the list unchanged.
  ASSERT_EQ(Text(L"cmbYear", 0), L"19a9");
  const std::vector<long> before = ListedIds();
  Search();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].title, L"条件查询");
  EXPECT_TRUE(Contains(boxes_.Shown()[0].text, L"发行年份")) << ToAnsi(boxes_.Shown()[0].text);
  EXPECT_EQ(ListedIds(), before);
}

TEST_F(CatalogueWindowTest, ResetEmptiesTheFieldsAndSwitchesWithoutAQuery) {
  ChooseType(kJT);
  SetText(L"cmbName", -1, L"熊猫");
  Search();
  const std::vector<long> pandas = ListedIds();
  for (const wchar_t* name : {L"cmbName", L"cmbNumber", L"cmbSeJi", L"cmbOther"}) SetText(name, -1, L"1");
  for (int i = 0; i < 2; ++i) {
    SetText(L"cmbYear", i, L"1990");
    SetText(L"txtNumber", i, L"5");
  }
  for (const wchar_t* name : {L"chkMatchName", L"chkMatchNumber"}) PutLong(name, L"Value", 1);
  // Reset must clear every field and both match boxes without running a query, so the panda list
  // stays and no box appears.
  ClickButton(L"cmdTremReset");
  for (const wchar_t* name : {L"cmbName", L"cmbNumber", L"cmbSeJi", L"cmbOther"}) EXPECT_EQ(Text(name), L"") << ToAnsi(name);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Text(L"cmbYear", i), L"");
    EXPECT_EQ(Text(L"txtNumber", i), L"");
  }
  EXPECT_EQ(LongOf(L"chkMatchName", L"Value"), 0);
  EXPECT_EQ(LongOf(L"chkMatchNumber", L"Value"), 0);
  EXPECT_EQ(ListedIds(), pandas);
  EXPECT_TRUE(boxes_.Shown().empty());
}

// The look of a header cell: the colour at (1, 11), which the skin's state cell gives.
COLORREF CellLook(HWND cell) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The cell paints itself through WM_PRINTCLIENT into a 40 x 22 memory bitmap, and the colour at
  // (1, 11) is read from there.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 22);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(cell, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const COLORREF look = GetPixel(dc, 1, 11);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return look;
}

// The sorted state's colour in the program's header skin.
COLORREF SortedLook() {
  HBITMAP skin = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(105), IMAGE_BITMAP, 0, 0, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, skin);
  // The same point is read in the skin 3 * 20 pixels further right, at x 61, where the sorted
  // state's colour lies.
  const COLORREF look = GetPixel(dc, 3 * 20 + 1, 11);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(skin);
  return look;
}

class CatalogueSortTest : public CatalogueWindowTest {
 protected:
  // The header cells that show the sort mark.
  std::vector<int> Marked() {
    std::vector<int> marked;
    // Only header cells 0 to 3 are checked.
    for (int i = 0; i < 4; ++i)
      if (CellLook(HeaderCell(i)) == SortedLook()) marked.push_back(i);
    return marked;
  }
  // The listed issues' texts in column `column` of the source, in list order.
  std::vector<std::wstring> Keys(size_t column) {
    std::vector<std::wstring> keys;
    // Looks up each listed id in the shared sample, so the keys follow the window's list order.
    for (long id : ListedIds()) keys.push_back(JT().Issue(id).Text(column));
    return keys;
  }
};

TEST_F(CatalogueSortTest, TheTypesListComesMarkedOnItsFirstColumn) {
  ChooseType(kJT);
  EXPECT_EQ(Marked(), std::vector<int>{0});
}

TEST_F(CatalogueSortTest, AHeaderClickOrdersByItsColumnKeepsTheSearchAndMovesTheMark) {
  ChooseType(kJT);
  SetText(L"cmbYear", 0, L"1990");
  Search();
  const std::vector<long> found = Where([](const SampleIssue& i) { return Year(i) >= 1990; });
  // Pairs a header cell with the source column it sorts by: header 1 with column 2, header 2 with
  // 3, header 3 with 4, and header 0 with the id.
  struct Column {
    int header;
    size_t source;
  };
  for (const Column column : {Column{1, 2}, Column{2, 3}, Column{3, 4}, Column{0, 0}}) {
    SCOPED_TRACE(column.header);
    ClickHeader(column.header);
    std::vector<long> listed = ListedIds();
    std::vector<long> sortedIds = listed;
    std::sort(sortedIds.begin(), sortedIds.end());
    // Sorting keeps the search's set of issues; only their order changes.
    EXPECT_EQ(sortedIds, found) << "the search stays";
    std::vector<std::wstring> keys = Keys(column.source);
    // Column 4 holds quantities, which must rise as numbers, whereas texts such as "9" and "10"
    // would compare the other way.
    if (column.source == 4) {  // numbers, not texts
      std::vector<long long> numbers;
      for (long id : listed) numbers.push_back(Quantity(JT().Issue(id)));
      EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    } else if (column.source == 0) {
      // Header 0 puts the list back in id order, exactly as the search returned it.
      EXPECT_EQ(listed, found);
    } else {
      EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    }
    EXPECT_EQ(Marked(), std::vector<int>{column.header});
  }
  ClickHeader(2);
  SetText(L"cmbYear", 0, L"2000");
  Search();
  EXPECT_EQ(ListedIds(), Where([](const SampleIssue& i) { return Year(i) >= 2000; }));
  // A new search after sorting by header 2 lists in id order again, and the mark returns to header
  // 0.
  EXPECT_EQ(Marked(), std::vector<int>{0});
}

}  // namespace
}  // namespace albrix::test
