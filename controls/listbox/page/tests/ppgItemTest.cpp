// The item-list page driven directly, as a property frame drives it: a page site, the
// selected controls, the page activated in a window, boxes typed into with messages, and the
// controls read back through IDispatch by member name. One table runs it on a hosted list
// box and on an item list that has the combo box's member identifiers.
#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ComRef.h"
#include "ControlLibraryFile.h"
#include "GuiObjectCount.h"
#include "OleApartment.h"
#include "PageTesting.h"
#include "TestContainer.h"
#include "VelmoListBox.h"
#include "ppgItem.h"

namespace albrix {
namespace {

using test::Items;

// The exact text and title of the box the page shows when a value would leave the 32-bit range.
const wchar_t kRangeMessage[] = L"输入值应在一个长整型范围内！";
const wchar_t kRangeTitle[] = L"输入ItemData列表";

// A top-level window standing in for the frame's page area, out of the way of the screen's
// upper left, where other tests read pixels back.
class FrameWindow {
 public:
  FrameWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 520, 420, 500, 320, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr)) {}
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;
  ~FrameWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }

 private:
  HWND window_;
};

class ItemPage {
 public:
  // The site is given first, so every change the page reports from then on is counted in site.
  explicit ItemPage(BYTE charset) : page_(ComRef<IPropertyPage>(new ppgItem(charset))) {
    page_->SetPageSite(&site);
  }
  ItemPage(const ItemPage&) = delete;
  ItemPage& operator=(const ItemPage&) = delete;
  // Undoes Activate, then SetObjects, then SetPageSite. Objects selected through this page must
  // still be alive when it runs.
  ~ItemPage() {
    page_->Deactivate();
    page_->SetObjects(0, nullptr);
    page_->SetPageSite(nullptr);
  }

  HRESULT Select(std::initializer_list<IDispatch*> objects) {
    std::vector<IUnknown*> unknowns(objects.begin(), objects.end());
    return page_->SetObjects(static_cast<ULONG>(unknowns.size()), unknowns.data());
  }
  // window_ is taken as the parent's first child, so the parent must hold no other window;
  // FrameWindow holds none.
  HRESULT Activate(HWND parent) {
    const RECT area{0, 0, 480, 300};
    const HRESULT hr = page_->Activate(parent, &area, TRUE);
    if (SUCCEEDED(hr)) page_->Show(SW_SHOW);
    window_ = GetWindow(parent, GW_CHILD);
    return hr;
  }
  IPropertyPage* operator->() const { return page_.get(); }

  // The texts box has dialog identifier 100 and the values box 101.
  HWND Box(int index) const { return GetDlgItem(window_, 100 + index); }
  // Label k is the child 2k steps after the first, so this expects the page's children in the
  // order label, box, label, box.
  HWND Label(int index) const {
    HWND child = GetWindow(window_, GW_CHILD);
    for (int i = 0; child && i < index * 2; ++i) child = GetWindow(child, GW_HWNDNEXT);
    return child;
  }
  static std::wstring Text(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
  }
  std::wstring BoxText(int index) const { return Text(Box(index)); }
  // The box's whole text replaced, as a paste over everything does (a multi-line box does
  // not report a change when its text is set).
  void SetBox(int index, const wchar_t* text) const {
    SendMessageW(Box(index), EM_SETSEL, 0, -1);
    SendMessageW(Box(index), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
  }
  void Type(int index, const std::wstring& text) const {
    // WM_CHAR goes straight to the box, bypassing TranslateAccelerator, so this exercises the
    // box's own character handling.
    for (wchar_t c : text) SendMessageW(Box(index), WM_CHAR, c, 0);
  }
  void Caret(int index, long position) const { SendMessageW(Box(index), EM_SETSEL, position, position); }
  // IsPageDirty returns S_OK only while the page holds unapplied edits.
  bool Dirty() const { return page_->IsPageDirty() == S_OK; }

  test::PageSite site;

 private:
  ComRef<IPropertyPage> page_;
  HWND window_ = nullptr;
};

// The combo box's classes (its library's header would name the page class as the list
// box's does).
const CLSID kComboBoxClass = {0x128BFF0C, 0x5B5E, 0x4FD1, {0x80, 0x28, 0x23, 0xE2, 0xD9, 0x63, 0xCC, 0x77}};
const CLSID kComboBoxPage = {0x91ECBA27, 0x134D, 0x4DAF, {0x90, 0x2C, 0x9C, 0xAA, 0xD0, 0x74, 0x9C, 0xF3}};

struct Target {
  const char* name;
  const wchar_t* library;  // nullptr: the in-memory item list with the combo box's members
  const CLSID* control;
};

class ItemPageTest : public testing::TestWithParam<Target> {
 protected:
  // The in-memory list needs no library or container; Control() then hands out combo_ directly.
  void SetUp() override {
    if (!GetParam().library) return;
    library_ = std::make_unique<test::ControlLibraryFile>(GetParam().library);
    control_ = library_->Create(*GetParam().control);
    ASSERT_TRUE(control_);
    test::TestContainer::Options options;
    options.position = RECT{10, 10, 160, 110};
    ASSERT_EQ(S_OK, container_.Site(control_.get(), options));
  }
  void TearDown() override {
    if (GetParam().library) container_.Unsite();
  }
  IDispatch* Control() { return GetParam().library ? container_.Control() : &combo_; }
  // The page on the control, showing.
  void Open() {
    ASSERT_EQ(S_OK, page_.Select({Control()}));
    ASSERT_EQ(S_OK, page_.Activate(frame_.get()));
  }

  test::OleApartment apartment_;
  std::unique_ptr<test::ControlLibraryFile> library_;
  test::TestContainer container_;
  ComRef<IUnknown> control_;
  test::ComboItems combo_;
  test::ComboItems other_;  // a second selected object, outliving the page
  FrameWindow frame_;
  // A GB2312 font, so the page takes the default string table, not the traditional one.
  ItemPage page_{GB2312_CHARSET};
};

// Lines are joined by CRLF with no break after the last, so the empty third text leaves the texts
// box ending in a break. Filling the boxes must neither mark the page dirty nor tell the site.
TEST_P(ItemPageTest, FillsTheBoxesFromTheControlWithoutMarkingThePageChanged) {
  test::WriteItems(Control(), {{L"甲", 1}, {L"b", -5}, {L"", 2147483647}});
  Open();
  EXPECT_EQ(page_.BoxText(0), L"甲\r\nb\r\n");
  EXPECT_EQ(page_.BoxText(1), L"1\r\n-5\r\n2147483647");
  EXPECT_FALSE(page_.Dirty());
  EXPECT_EQ(page_.site.dirtyReports, 0);
}

TEST_P(ItemPageTest, TypingMarksThePageChangedAndTellsTheSite) {
  Open();
  page_.Type(0, L"x");
  EXPECT_TRUE(page_.Dirty());
  EXPECT_GT(page_.site.dirtyReports, 0);
}

struct ApplyCase {
  const wchar_t* texts;
  const wchar_t* values;
  Items expected;
};

TEST_P(ItemPageTest, AppliesTheBoxesLineByLine) {
  const ApplyCase cases[] = {
      // Values that do not read as numbers, or are missing, give 0; extra values are ignored.
      {L"a\r\nb\r\nc", L"1\r\nx", {{L"a", 1}, {L"b", 0}, {L"c", 0}}},
      {L"a", L" 7 \r\n8", {{L"a", 7}}},
      // A line break after the last text adds an empty item.
      {L"a\r\n", L"3", {{L"a", 3}, {L"", 0}}},
      // Decimals round to the nearest whole number, ties to even.
      {L"中文\r\nd", L"2.5\r\n-3.5", {{L"中文", 2}, {L"d", -4}}},
      // An empty texts box clears the list.
      {L"", L"1\r\n2", {}},
  };
  // Each case uses a new page on a list reset to one old item, so its result depends on the two
  // boxes alone.
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    test::WriteItems(Control(), {{L"old", 9}});
    ItemPage page(GB2312_CHARSET);
    ASSERT_EQ(S_OK, page.Select({Control()}));
    ASSERT_EQ(S_OK, page.Activate(frame_.get()));
    page.SetBox(0, c.texts);
    page.SetBox(1, c.values);
    // Dirty here confirms the replacements counted as edits before Apply is judged.
    ASSERT_TRUE(page.Dirty());
    EXPECT_EQ(S_OK, page->Apply());
    EXPECT_EQ(test::ReadItems(Control()), c.expected);
    EXPECT_FALSE(page.Dirty());
  }
}

// In the values box, digits and backspace pass and '-', '.', ' ', 'a', '+' and 'e' are refused, so
// "12" then backspace and "3" leaves "13". The texts box takes every character.
TEST_P(ItemPageTest, TheValuesBoxTakesDigitsAndControlKeysOnly) {
  Open();
  page_.Type(1, L"12-. a+e");
  page_.Type(1, L"\b3");
  EXPECT_EQ(page_.BoxText(1), L"13");
  page_.Type(0, L"-. a");
  EXPECT_EQ(page_.BoxText(0), L"-. a");
}

// The tenth digit would make 2147483648, one past the top, so it alone is refused with one
// message, and focus returns to the values box. A final "7" then gives 2147483647, the top itself,
// which is kept.
TEST_P(ItemPageTest, ADigitThatWouldLeaveTheLongRangeIsRefusedWithAMessage) {
  Open();
  test::MessageBoxCloser closer;
  page_.Type(1, L"2147483648");
  EXPECT_EQ(page_.BoxText(1), L"214748364");
  ASSERT_EQ(test::MessageBoxCloser::Shown().size(), 1u);
  EXPECT_EQ(test::MessageBoxCloser::Shown()[0].text, kRangeMessage);
  EXPECT_EQ(test::MessageBoxCloser::Shown()[0].title, kRangeTitle);
  EXPECT_EQ(GetFocus(), page_.Box(1));
  page_.Type(1, L"7");
  EXPECT_EQ(page_.BoxText(1), L"2147483647");
}

// The digit is judged inside the line the caret is in, at the caret. Position 3 is the start of
// the second line, after "5\r\n", so "1" makes 1300000000, which is in range; "9" there would make
// 91300000000, which is refused.
TEST_P(ItemPageTest, ADigitIsJudgedWhereItGoesInTheLine) {
  Open();
  page_.SetBox(1, L"5\r\n300000000\r\n6");
  page_.Caret(1, 3);  // before "300000000"
  test::MessageBoxCloser closer;
  page_.Type(1, L"1");
  EXPECT_EQ(page_.BoxText(1), L"5\r\n1300000000\r\n6");
  page_.Caret(1, 3);
  page_.Type(1, L"9");  // 91300000000
  EXPECT_EQ(page_.BoxText(1), L"5\r\n1300000000\r\n6");
  EXPECT_EQ(test::MessageBoxCloser::Shown().size(), 1u);
  // A selection is replaced by the digit: "1300000000" with "13" selected becomes "2".
  SendMessageW(page_.Box(1), EM_SETSEL, 3, 5);
  page_.Type(1, L"2");
  EXPECT_EQ(page_.BoxText(1), L"5\r\n200000000\r\n6");
}

// A paste skips the per-key check, so Apply catches the value instead. It fails, leaves the
// control's list untouched and the page dirty, shows one message, and puts the caret at the start
// of the bad line.
TEST_P(ItemPageTest, APastedValueOutOfRangeFailsApplyAndLeavesTheControlAsItWas) {
  test::WriteItems(Control(), {{L"x", 7}});
  Open();
  page_.SetBox(0, L"a\r\nb");
  page_.SetBox(1, L"1\r\n9999999999");
  test::MessageBoxCloser closer;
  EXPECT_TRUE(FAILED(page_->Apply()));
  EXPECT_EQ(test::ReadItems(Control()), (Items{{L"x", 7}}));
  EXPECT_TRUE(page_.Dirty());
  ASSERT_EQ(test::MessageBoxCloser::Shown().size(), 1u);
  EXPECT_EQ(test::MessageBoxCloser::Shown()[0].text, kRangeMessage);
  DWORD start = 0;
  SendMessageW(page_.Box(1), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  // EM_LINEINDEX 1 is the character index where the second line, "9999999999", begins.
  EXPECT_EQ(static_cast<LRESULT>(start), SendMessageW(page_.Box(1), EM_LINEINDEX, 1, 0));
}

// Selecting a new object refills both boxes from it; other_ holds no items, and refilling is not
// an edit.
TEST_P(ItemPageTest, SelectingAControlWithAnEmptyListEmptiesTheBoxes) {
  test::WriteItems(Control(), {{L"x", 7}});
  Open();
  ASSERT_EQ(page_.BoxText(0), L"x");
  ASSERT_EQ(S_OK, page_.Select({&other_}));
  EXPECT_EQ(page_.BoxText(0), L"");
  EXPECT_EQ(page_.BoxText(1), L"");
  EXPECT_FALSE(page_.Dirty());
}

// The boxes show the first object's items, and Apply writes only to it. The second keeps its item
// even though the page's text changed.
TEST_P(ItemPageTest, OnlyTheFirstOfSeveralControlsIsReadAndWritten) {
  test::WriteItems(Control(), {{L"first", 1}});
  other_.items = {{L"second", 2}};
  ASSERT_EQ(S_OK, page_.Select({Control(), &other_}));
  ASSERT_EQ(S_OK, page_.Activate(frame_.get()));
  EXPECT_EQ(page_.BoxText(0), L"first");
  page_.SetBox(0, L"new");
  EXPECT_EQ(S_OK, page_->Apply());
  EXPECT_EQ(test::ReadItems(Control()), (Items{{L"new", 1}}));
  EXPECT_EQ(other_.items, (Items{{L"second", 2}}));
}

// TranslateAccelerator answers Enter itself: it inserts one break at the caret and returns S_OK,
// so the frame gets no Enter to press a default button with. Tab returns S_FALSE, and
// WM_GETDLGCODE reports that the box wants Enter.
TEST_P(ItemPageTest, EnterBreaksTheLineOnceAndPressesNoDefaultButton) {
  Open();
  page_.SetBox(0, L"ab");
  page_.Caret(0, 1);
  MSG enter{page_.Box(0), WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {}};
  EXPECT_EQ(S_OK, page_->TranslateAccelerator(&enter));
  EXPECT_EQ(page_.BoxText(0), L"a\r\nb");
  // The character itself, where it reaches the box, gives one line break too.
  page_.Type(1, L"\r");
  EXPECT_EQ(page_.BoxText(1), L"\r\n");
  // Other keys are the frame's.
  MSG tab{page_.Box(0), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_EQ(S_FALSE, page_->TranslateAccelerator(&tab));
  EXPECT_EQ(DLGC_WANTMESSAGE, SendMessageW(page_.Box(0), WM_GETDLGCODE, VK_RETURN,
                                           reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE);
}

// The same tests run on the list box, the combo box and the in-memory list; the name function
// gives each run a readable suffix.
INSTANTIATE_TEST_SUITE_P(Controls, ItemPageTest,
                         testing::Values(Target{"ListBox", L"VelmoListBox.ocx", &CLSID_vmListBox},
                                         Target{"ComboBox", L"VelmoComboBox.ocx", &kComboBoxClass},
                                         Target{"ComboBoxMembers", nullptr, nullptr}),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

class ItemPageTextTest : public testing::Test {
 protected:
  test::OleApartment apartment_;
  FrameWindow frame_;
};

// Frees the title GetPageInfo allocates, and hands back the page size when asked.
std::wstring Title(IPropertyPage* page, SIZE* size = nullptr) {
  PROPPAGEINFO info{};
  info.cb = sizeof info;
  EXPECT_EQ(S_OK, page->GetPageInfo(&info));
  std::wstring title = info.pszTitle ? info.pszTitle : L"";
  CoTaskMemFree(info.pszTitle);
  if (size) *size = info.size;
  return title;
}

// Only the Big5 charset switches the labels to the traditional table: no colons, and a different
// second label. The title and the other charsets keep the default labels, and the box font always
// takes the charset given.
TEST_F(ItemPageTextTest, APageFontOfTheTraditionalCharacterSetTakesTheTraditionalStrings) {
  struct {
    BYTE charset;
    const wchar_t* labels[2];
  } const cases[] = {{CHINESEBIG5_CHARSET, {L"List列表", L"ListItem列表"}},
                     {GB2312_CHARSET, {L"List列表:", L"ItemData列表:"}},
                     {ANSI_CHARSET, {L"List列表:", L"ItemData列表:"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.charset));
    ItemPage page(c.charset);
    EXPECT_EQ(Title(page.operator->()), L"列表清单");
    ASSERT_EQ(S_OK, page.Activate(frame_.get()));
    EXPECT_EQ(ItemPage::Text(page.Label(0)), c.labels[0]);
    EXPECT_EQ(ItemPage::Text(page.Label(1)), c.labels[1]);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(page.Box(0), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfCharSet, c.charset);
  }
}

TEST_F(ItemPageTextTest, ThePageIsTheSizeOfItsBoxesWithTheirMargins) {
  ItemPage page(GB2312_CHARSET);
  SIZE size{};
  Title(page.operator->(), &size);
  HDC screen = GetDC(nullptr);
  const int perInch = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // Twips converted at the screen's pixels per inch. For example, at 96 per inch the width is
  // 6232*96/1440, about 415.5, and the height 3585*96/1440, about 239. The tolerance allows for
  // the rounding.
  EXPECT_NEAR(size.cx, (3285 + 2520 + 427) * perInch / 1440.0, 1.5);
  EXPECT_NEAR(size.cy, (600 + 2640 + 345) * perInch / 1440.0, 1.5);
  ASSERT_EQ(S_OK, page.Activate(frame_.get()));
  RECT box{};
  GetWindowRect(page.Box(1), &box);
  MapWindowPoints(nullptr, GetParent(page.Box(1)), reinterpret_cast<POINT*>(&box), 2);
  // At 96 per inch the values box starts at (219, 40) in the page's client area.
  EXPECT_NEAR(box.left, 3285 * perInch / 1440.0, 1);
  EXPECT_NEAR(box.top, 600 * perInch / 1440.0, 1);
}

TEST_F(ItemPageTextTest, TwoHundredActivationsKeepNoDrawingObjectsOrWindows) {
  test::ComboItems items;  // outlives the page that holds it
  items.items = {{L"a", 1}, {L"b", 2}};
  ItemPage page(GB2312_CHARSET);
  ASSERT_EQ(S_OK, page.Select({&items}));
  ASSERT_EQ(S_OK, page.Activate(frame_.get()));
  // One activation before counting, so objects made once on first use are not taken for leaks.
  page->Deactivate();
  const auto before = test::GuiObjectCount::Now();
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(S_OK, page.Activate(frame_.get()));
    ASSERT_EQ(S_OK, page->Deactivate());
  }
  // A leak per activation shows 200 times over; the platform's cache of window device
  // contexts took three more once on a busy machine.
  const auto after = test::GuiObjectCount::Now();
  // Drawing objects get a slack of 20, while window objects must match exactly.
  EXPECT_LT(after.gdi, before.gdi + 20);
  EXPECT_EQ(after.user, before.user);
}

TEST_F(ItemPageTextTest, TheListBoxLibraryServesThePageAndTheListBoxNamesItsPages) {
  test::ControlLibraryFile library(L"VelmoListBox.ocx");
  {
    ComRef<IUnknown> object = library.Create(CLSID_ppgItem);
    ASSERT_TRUE(object);
    ComRef<IPropertyPage> page = object.As<IPropertyPage>(IID_IPropertyPage);
    ASSERT_TRUE(page);
    EXPECT_EQ(Title(page.get()), L"列表清单");
  }
  ComRef<IUnknown> control = library.Create(CLSID_vmListBox);
  ComRef<ISpecifyPropertyPages> named = control.As<ISpecifyPropertyPages>(IID_ISpecifyPropertyPages);
  ASSERT_TRUE(named);
  CAUUID pages{};
  ASSERT_EQ(S_OK, named->GetPages(&pages));
  // The list box names three pages in this order: its item list first, then the standard colour
  // and picture pages.
  ASSERT_EQ(pages.cElems, 3u);
  EXPECT_TRUE(IsEqualCLSID(pages.pElems[0], CLSID_ppgItem));
  EXPECT_TRUE(IsEqualCLSID(pages.pElems[1], CLSID_CColorPropPage));
  EXPECT_TRUE(IsEqualCLSID(pages.pElems[2], CLSID_CPicturePropPage));
  CoTaskMemFree(pages.pElems);
}

TEST_F(ItemPageTextTest, TheComboBoxLibraryServesItsOwnPageAndTheComboBoxNamesItAlone) {
  test::ControlLibraryFile library(L"VelmoComboBox.ocx");
  {
    ComRef<IUnknown> object = library.Create(kComboBoxPage);
    ASSERT_TRUE(object);
    ComRef<IPropertyPage> page = object.As<IPropertyPage>(IID_IPropertyPage);
    ASSERT_TRUE(page);
    EXPECT_EQ(Title(page.get()), L"列表清单");
  }
  ComRef<IUnknown> control = library.Create(kComboBoxClass);
  ComRef<ISpecifyPropertyPages> named = control.As<ISpecifyPropertyPages>(IID_ISpecifyPropertyPages);
  ASSERT_TRUE(named);
  CAUUID pages{};
  ASSERT_EQ(S_OK, named->GetPages(&pages));
  // The combo box names only its own item-list page, whose class differs from the list box's.
  ASSERT_EQ(pages.cElems, 1u);
  EXPECT_TRUE(IsEqualCLSID(pages.pElems[0], kComboBoxPage));
  CoTaskMemFree(pages.pElems);
}

}  // namespace
}  // namespace albrix
