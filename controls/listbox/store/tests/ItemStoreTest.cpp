// The item store against the answers the list controls promise, and against the platform's
// own list box under the system code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ComRef.h"
#include "ItemStore.h"
#include "PropertyBag.h"
#include "TestWindow.h"
#include "UserControl.h"

namespace albrix {
namespace {

// The control's bare error number for a refused index, as ItemStore answers it.
constexpr long kBadIndex = 381;

class ItemStoreTest : public testing::Test {
 protected:
  // Recreates the fixture's store under the test window; each call replaces any earlier store.
  ItemStore& Store(bool sorted = false, bool multiple = false) {
    EXPECT_TRUE(store_.Create(parent_.get(), ItemStore::Flags{sorted, multiple}));
    return store_;
  }
  // Appends each text at index -1 and stops the test on the first refusal.
  void Add(std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* text : texts) ASSERT_EQ(store_.AddItem(text, -1), 0);
  }
  // Reads every item's text in store order, failing on any GetList refusal.
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> texts;
    for (long i = 0; i < store_.ListCount(); ++i) {
      std::wstring text;
      EXPECT_EQ(store_.GetList(i, text), 0);
      texts.push_back(text);
    }
    return texts;
  }
  // Returns an item's value and fails the test when the index is refused.
  long Data(long index) const {
    long value = 0;
    EXPECT_EQ(store_.GetItemData(index, value), 0);
    return value;
  }

  TestWindow parent_;
  ItemStore store_;
};

using TextList = std::vector<std::wstring>;

// In a sorted store, "b" lands at 0, then "a" takes index 0 and "c" takes index 2 after a and b.
TEST_F(ItemStoreTest, SortedStorePutsEachItemInItsPlaceAndTellsTheIndex) {
  Store(true);
  ASSERT_EQ(store_.AddItem(L"b", -1), 0);
  ASSERT_EQ(store_.AddItem(L"a", -1), 0);
  EXPECT_EQ(store_.NewIndex(), 0);
  ASSERT_EQ(store_.AddItem(L"c", -1), 0);
  EXPECT_EQ(store_.NewIndex(), 2);
  EXPECT_EQ(Texts(), (TextList{L"a", L"b", L"c"}));
}

// An explicit index inserts there even in a sorted store. Index 3 on three items appends, while 5
// and -2 answer 381 and leave NewIndex at 3.
TEST_F(ItemStoreTest, InsertAtAnIndexIsNotSortedAndAnIndexPastTheEndIsRefused) {
  Store(true);
  Add({L"a", L"c"});
  EXPECT_EQ(store_.AddItem(L"z", 0), 0);
  EXPECT_EQ(store_.NewIndex(), 0);
  EXPECT_EQ(store_.AddItem(L"y", 3), 0);  // one past the last item
  EXPECT_EQ(store_.AddItem(L"x", 5), kBadIndex);
  EXPECT_EQ(store_.AddItem(L"x", -2), kBadIndex);
  EXPECT_EQ(store_.NewIndex(), 3);
  EXPECT_EQ(Texts(), (TextList{L"z", L"a", L"c", L"y"}));
}

// With two items, PutList(2) appends and sets NewIndex. PutList(4) and PutList(-1) are refused.
TEST_F(ItemStoreTest, WritingTheTextAtListCountAppendsAndOnePastItIsRefused) {
  Store();
  Add({L"a", L"b"});
  EXPECT_EQ(store_.PutList(2, L"x"), 0);
  EXPECT_EQ(store_.NewIndex(), 2);
  EXPECT_EQ(store_.PutList(4, L"x"), kBadIndex);
  EXPECT_EQ(store_.PutList(-1, L"x"), kBadIndex);
  EXPECT_EQ(Texts(), (TextList{L"a", L"b", L"x"}));
}

// Item "d" at index 1 holds 77 and is selected. Writing "a" keeps it at 1 unsorted, or moves it to
// 0 sorted, with 77 still attached. The item ends up unselected and NewIndex does not change.
TEST_F(ItemStoreTest, ReplacedTextKeepsItsValueInPlaceOrInItsSortedPlace) {
  for (const bool sorted : {false, true}) {
    Store(sorted);
    Add({L"b", L"d", L"f"});
    ASSERT_EQ(store_.PutItemData(1, 77), 0);
    store_.SetSel(true, 1);
    const long before = store_.NewIndex();
    ASSERT_EQ(store_.PutList(1, L"a"), 0);
    EXPECT_EQ(store_.NewIndex(), before);
    const long at = sorted ? 0 : 1;
    EXPECT_EQ(Texts()[static_cast<size_t>(at)], L"a") << sorted;
    EXPECT_EQ(Data(at), 77) << sorted;
    EXPECT_FALSE(store_.IsSelected(at));
  }
}

// RemoveItem answers 5 for any bad index, while the read and write members answer 381; the count
// stays 3.
TEST_F(ItemStoreTest, IndexesOutsideTheListAreRefusedWithTheirNumbers) {
  Store();
  Add({L"a", L"b", L"c"});
  std::wstring text;
  long value = 0;
  EXPECT_EQ(store_.RemoveItem(3), 5);
  EXPECT_EQ(store_.RemoveItem(-1), 5);
  EXPECT_EQ(store_.GetList(5, text), kBadIndex);
  EXPECT_EQ(store_.GetList(-1, text), kBadIndex);
  // The platform answers -1 for a value outside the list; the store says so.
  EXPECT_EQ(store_.GetItemData(3, value), kBadIndex);
  EXPECT_EQ(store_.PutItemData(3, 1), kBadIndex);
  EXPECT_EQ(store_.ListCount(), 3);
}

// One search: the text, exact or prefix, the start index and the expected answer.
struct FindCase {
  const wchar_t* text;
  bool exact;
  long start;
  long found;
};

class FindItemTest : public ItemStoreTest, public testing::WithParamInterface<FindCase> {};

TEST_P(FindItemTest, SearchesAfterTheStartWrapsAndIgnoresCase) {
  Store();
  // The items are x at 0, Abc at 1 and ab at 2.
  Add({L"x", L"Abc", L"ab"});
  const FindCase& c = GetParam();
  EXPECT_EQ(store_.FindItem(c.text, c.exact, c.start), c.found);
}

// Start 1 finds ab at 2. Start 2 wraps to the top and finds Abc at 1 as a prefix match. Exact AB
// from 2 wraps past Abc to ab at 2. Starts -5, -100, 3 and 99 are outside 0 to 2 and behave like
// -1.
INSTANTIATE_TEST_SUITE_P(Searches, FindItemTest,
                         testing::Values(FindCase{L"ab", false, -1, 1}, FindCase{L"ab", true, -1, 2},
                                         FindCase{L"ab", false, 1, 2}, FindCase{L"ab", false, 2, 1},
                                         FindCase{L"AB", true, 2, 2}, FindCase{L"q", false, -1, -1},
                                         // A start outside the list searches from the top.
                                         FindCase{L"ab", false, -5, 1}, FindCase{L"ab", true, -100, 2},
                                         FindCase{L"ab", false, 3, 1}, FindCase{L"ab", false, 99, 1}));

// Before Create there is no window; after DestroyWindow the handle is dead. Both answer -2 rather
// than -1.
TEST_F(ItemStoreTest, ASearchTheStoreCannotAnswerIsMinusTwo) {
  EXPECT_EQ(store_.FindItem(L"a", false, -1), -2);  // never created
  Store();
  Add({L"a"});
  DestroyWindow(store_.Window());
  EXPECT_EQ(store_.FindItem(L"a", true, -1), -2);
}

// SetCaret(9) is ignored and the caret stays at 2. Removing item 0 drops the caret. SetSel(true,
// 1) restores it, and Clear drops it again.
TEST_F(ItemStoreTest, ANewClearedOrShortenedStoreHasNoCaret) {
  Store(false, true);
  EXPECT_EQ(store_.Caret(), -1);
  Add({L"a", L"b", L"c"});
  EXPECT_EQ(store_.Caret(), -1);
  store_.SetCaret(2);
  EXPECT_EQ(store_.Caret(), 2);
  store_.SetCaret(9);
  EXPECT_EQ(store_.Caret(), 2);
  ASSERT_EQ(store_.RemoveItem(0), 0);
  EXPECT_EQ(store_.Caret(), -1);
  store_.SetSel(true, 1);
  EXPECT_EQ(store_.Caret(), 1);
  store_.SetSel(false, 1);
  EXPECT_EQ(store_.Caret(), 1);  // unselecting leaves the caret
  store_.Clear();
  EXPECT_EQ(store_.Caret(), -1);
}

// In a single-selection store, SetCurSel also sets the caret, and SetCurSel(-1) clears the
// selection.
TEST_F(ItemStoreTest, SingleSelectionCaretFollowsTheSelectedItem) {
  Store();
  Add({L"a", L"b", L"c"});
  store_.SetCurSel(1);
  EXPECT_EQ(store_.CurSel(), 1);
  EXPECT_EQ(store_.Caret(), 1);
  EXPECT_EQ(store_.SelectedItems(), (std::vector<long>{1}));
  store_.SetCurSel(-1);
  EXPECT_EQ(store_.CurSel(), -1);
  EXPECT_TRUE(store_.SelectedItems().empty());
}

// Items c, a and b carry 100, 101 and 102. After the sorted rebuild, a, b and c hold 101, 102 and
// 100, with nothing selected and no caret.
TEST_F(ItemStoreTest, SwitchingToSortedCarriesValuesWithTheirTextsAndDropsTheSelection) {
  Store(false, true);
  Add({L"c", L"a", L"b"});
  for (long i = 0; i < 3; ++i) {
    ASSERT_EQ(store_.PutItemData(i, 100 + i), 0);
    store_.SetSel(true, i);
  }
  ASSERT_TRUE(store_.Rebuild(parent_.get(), ItemStore::Flags{true, true}));
  EXPECT_EQ(Texts(), (TextList{L"a", L"b", L"c"}));
  EXPECT_EQ(Data(0), 101);
  EXPECT_EQ(Data(1), 102);
  EXPECT_EQ(Data(2), 100);
  EXPECT_EQ(store_.SelCount(), 0);
  EXPECT_EQ(store_.Caret(), -1);
}

// The saved properties of a bag, in the order written.
std::vector<std::pair<std::wstring, std::wstring>> Saved(const ItemStore& store) {
  // Saves into a fresh bag, then reads back only the keys for up to three items, in a fixed order.
  const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  store.Save(bag.get());
  std::vector<std::pair<std::wstring, std::wstring>> saved;
  for (const wchar_t* name : {L"ListCount", L"List0", L"ItemData0", L"List1", L"ItemData1", L"List2", L"ItemData2"}) {
    const VARIANT* value = bag->Find(name);
    if (!value) continue;
    VARIANT text;
    VariantInit(&text);
    // Each stored value is converted to a BSTR, so counts and values compare as text.
    VariantChangeType(&text, const_cast<VARIANT*>(value), 0, VT_BSTR);
    saved.emplace_back(name, V_BSTR(&text));
    VariantClear(&text);
  }
  // The bag must hold no key beyond those found, so any unexpected or misnamed key fails here.
  EXPECT_EQ(bag->Count(), saved.size());
  return saved;
}

using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

TEST_F(ItemStoreTest, SavesCountTextsAndValuesInStoreOrderAndReadsThemBack) {
  Store();
  Add({L"b", L"a"});
  store_.PutItemData(0, 5);
  store_.PutItemData(1, 9);
  const Pairs expected{{L"ListCount", L"2"}, {L"List0", L"b"}, {L"ItemData0", L"5"},
                       {L"List1", L"a"},     {L"ItemData1", L"9"}};
  EXPECT_EQ(Saved(store_), expected);

  // A second bag feeds Load; saving the copy must give exactly the same pairs.
  const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  store_.Save(bag.get());
  ItemStore copy;
  ASSERT_TRUE(copy.Create(parent_.get(), ItemStore::Flags{}));
  copy.Load(bag.get());
  EXPECT_EQ(Saved(copy), expected);
}

// An empty text is still written as List0, and a zero value is not. A cleared store writes nothing
// at all, not even ListCount.
TEST_F(ItemStoreTest, ZeroValuesAreNotWrittenButEveryTextIs) {
  Store();
  Add({L"", L"x"});
  EXPECT_EQ(Saved(store_), (Pairs{{L"ListCount", L"2"}, {L"List0", L""}, {L"List1", L"x"}}));
  store_.Clear();
  EXPECT_TRUE(Saved(store_).empty());
}

// The bag has no List1 key, so item 1 is read as empty, and ItemData1 still lands on index 1.
TEST_F(ItemStoreTest, AMissingTextReadsAsAnEmptyItemAndTheItemsAfterItStay) {
  // A writer that leaves out default values leaves out an empty text.
  const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  UserControl::WriteLong(bag.get(), L"ListCount", 3);
  UserControl::WriteString(bag.get(), L"List0", L"a");
  UserControl::WriteLong(bag.get(), L"ItemData1", 4);
  UserControl::WriteString(bag.get(), L"List2", L"c");
  UserControl::WriteLong(bag.get(), L"ItemData2", 7);
  Store();
  EXPECT_TRUE(store_.Load(bag.get()));
  EXPECT_EQ(Texts(), (TextList{L"a", L"", L"c"}));
  EXPECT_EQ(Data(1), 4);
  EXPECT_EQ(Data(2), 7);
}

// A saved count and whether Load should accept it.
struct SavedCount {
  long count;
  bool read;
};
class SavedCountTest : public ItemStoreTest, public testing::WithParamInterface<SavedCount> {};

// Only List0 is present, so an accepted count loads "a" followed by empty items, and a refused
// count adds nothing.
TEST_P(SavedCountTest, ACountBeyondTheLimitIsADamagedBagAndNothingIsAdded) {
  const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  UserControl::WriteLong(bag.get(), L"ListCount", GetParam().count);
  UserControl::WriteString(bag.get(), L"List0", L"a");
  Store();
  EXPECT_EQ(store_.Load(bag.get()), GetParam().read);
  EXPECT_EQ(store_.ListCount(), GetParam().read ? GetParam().count : 0);
}

// kMaxItems is the largest count accepted; one more, or the largest long, is refused.
INSTANTIATE_TEST_SUITE_P(Counts, SavedCountTest,
                         testing::Values(SavedCount{ItemStore::kMaxItems, true},
                                         SavedCount{ItemStore::kMaxItems + 1, false},
                                         SavedCount{0x7FFFFFFF, false}));

// Loading kMaxItems empty items fills the store. Adding at 0 answers 14 because the index is
// valid, while kMaxItems+1 answers 381 because the index is checked first. PutList at the count
// appends, so it answers 14. Replacing item 5 adds nothing and succeeds, and after a removal one
// add succeeds again.
TEST_F(ItemStoreTest, AFullStoreRefusesEveryNewItemAsOutOfSpaceAndKeepsTakingNewTexts) {
  const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  UserControl::WriteLong(bag.get(), L"ListCount", ItemStore::kMaxItems);
  Store();
  ASSERT_TRUE(store_.Load(bag.get()));
  ASSERT_EQ(store_.ListCount(), ItemStore::kMaxItems);
  EXPECT_EQ(store_.AddItem(L"more", -1), 14);
  EXPECT_EQ(store_.AddItem(L"more", 0), 14);
  EXPECT_EQ(store_.PutList(ItemStore::kMaxItems, L"more"), 14);
  EXPECT_EQ(store_.AddItem(L"more", ItemStore::kMaxItems + 1), kBadIndex);
  EXPECT_EQ(store_.ListCount(), ItemStore::kMaxItems);
  EXPECT_EQ(store_.PutList(5, L"new text"), 0);
  std::wstring text;
  EXPECT_EQ(store_.GetList(5, text), 0);
  EXPECT_EQ(text, L"new text");
  ASSERT_EQ(store_.RemoveItem(0), 0);
  EXPECT_EQ(store_.AddItem(L"last", -1), 0);
}

// The saved order is z, b, d with values 10, 20 and 30. Loading into a sorted store places each
// add by sort order, and each value goes on NewIndex. The result is b 20, d 30, z 10.
TEST_F(ItemStoreTest, SortedStoreSavedOutOfOrderReadsBackWithEachValueOnItsText) {
  Store(true);
  Add({L"b", L"d"});
  ASSERT_EQ(store_.AddItem(L"z", 0), 0);  // saved first, read back last
  for (long i = 0; i < 3; ++i) store_.PutItemData(i, (i + 1) * 10);
  const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  store_.Save(bag.get());

  ItemStore copy;
  ASSERT_TRUE(copy.Create(parent_.get(), ItemStore::Flags{true, false}));
  copy.Load(bag.get());
  std::vector<std::pair<std::wstring, long>> items;
  for (long i = 0; i < copy.ListCount(); ++i) {
    std::wstring text;
    long value = 0;
    copy.GetList(i, text);
    copy.GetItemData(i, value);
    items.emplace_back(text, value);
  }
  EXPECT_EQ(items, (std::vector<std::pair<std::wstring, long>>{{L"b", 20}, {L"d", 30}, {L"z", 10}}));
}

// The platform's own list box, sorted, shown, filled through the ANSI functions.
class PlatformListBox {
 public:
  // A sorted, visible list box that gets the same ANSI bytes, used as the reference for order and
  // search.
  explicit PlatformListBox(HWND parent)
      : window_(CreateWindowExA(0, "listbox", nullptr, WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_HASSTRINGS, 0, 0, 100,
                                100, parent, nullptr, nullptr, nullptr)) {}
  ~PlatformListBox() { DestroyWindow(window_); }
  void Add(const std::string& text) const { SendMessageA(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); }
  std::string Text(long i) const {
    std::string text(static_cast<size_t>(SendMessageA(window_, LB_GETTEXTLEN, i, 0)) + 1, '\0');
    // The text is sized from LB_GETTEXTLEN plus the terminator, then cut to the length LB_GETTEXT
    // reports.
    text.resize(static_cast<size_t>(SendMessageA(window_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }
  long Find(const std::string& text, bool exact, long start) const {
    return static_cast<long>(
        SendMessageA(window_, exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING, start, reinterpret_cast<LPARAM>(text.c_str())));
  }

 private:
  HWND window_;
};

// Converts with the system ANSI code page into a buffer twice the UTF-16 length plus one, then
// cuts it to the bytes written.
std::string Ansi(const std::wstring& text) {
  std::string bytes(text.size() * 2 + 1, '\0');
  bytes.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                                       bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr)));
  return bytes;
}

// Converts back with the same code page, keeping only the UTF-16 units written.
std::wstring Wide(const std::string& bytes) {
  std::wstring text(bytes.size() + 1, L'\0');
  text.resize(static_cast<size_t>(
      MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), static_cast<int>(bytes.size()), text.data(), static_cast<int>(text.size()))));
  return text;
}

TEST_F(ItemStoreTest, SortsAndFindsAsThePlatformListBoxDoesUnderTheSystemCodePage) {
  // The expected order and matches hold only under this code page, so the test stops on any other.
  ASSERT_EQ(GetACP(), 936u);
  // The texts cover duplicates, an empty text, case pairs, digits compared as text, and texts
  // outside ASCII that share leading characters.
  const std::vector<std::wstring> texts{L"邮票", L"b2", L"B10", L"a", L"A", L"10", L"9", L"纪念", L"邮票", L"",
                                        L"Zeta", L"zeta", L"_x", L"邮", L"纪念邮票", L"b2"};
  Store(true);
  PlatformListBox platform(parent_.get());
  for (const std::wstring& text : texts) {
    ASSERT_EQ(store_.AddItem(text, -1), 0);
    platform.Add(Ansi(text));
  }
  ASSERT_EQ(store_.ListCount(), static_cast<long>(texts.size()));
  for (long i = 0; i < store_.ListCount(); ++i) {
    std::wstring text;
    ASSERT_EQ(store_.GetList(i, text), 0);
    EXPECT_EQ(text, Wide(platform.Text(i))) << i;
  }
  // Every probe is tried both as a prefix and as an exact search. The starts run from -1 to 15,
  // the last of the 16 items, and the store's answer must equal the reference list box's.
  for (const wchar_t* probe : {L"邮", L"邮票", L"ZETA", L"b", L"1", L"纪念邮票", L"无"})
    for (const bool exact : {false, true})
      for (const long start : {-1L, 0L, 3L, 15L})
        EXPECT_EQ(store_.FindItem(probe, exact, start), platform.Find(Ansi(probe), exact, start))
            << Ansi(probe) << " " << exact << " " << start;
}

}  // namespace
}  // namespace albrix
