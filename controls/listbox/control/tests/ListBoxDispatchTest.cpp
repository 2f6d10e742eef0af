// The list box through IDispatch by member identifier, as a host's code calls it: the item
// members with their answers and bare-number errors, selection, scrolling, the errors that
// carry the control's caption, and persistence.
#include <windows.h>

#include <gtest/gtest.h>

#include "ListBoxTesting.h"
#include "PropertyBag.h"

namespace albrix::test {
namespace {

using Texts = std::vector<std::wstring>;

class ListBoxDispatchTest : public ListBoxTest {
 protected:
  // Every test here starts from a control sited six rows tall; the scroll tests' expected top
  // indexes, such as a last page starting at 7 for 13 items, rest on that count.
  void SetUp() override { SiteRows(6); }
};

TEST_F(ListBoxDispatchTest, SortedListPutsItemsInOrderAndTellsTheirIndexes) {
  // Sorted is put before any item is added, so each AddItem lands in order and NewIndex reports
  // where it went: "a" after "b" goes to 0, and "c" goes to 2.
  ASSERT_EQ(S_OK, PutBool(kSorted, true).hr);
  AddItem(L"b");
  AddItem(L"a");
  EXPECT_EQ(0, GetLong(kNewIndex));
  AddItem(L"c");
  EXPECT_EQ(2, GetLong(kNewIndex));
  EXPECT_EQ(Items(), (Texts{L"a", L"b", L"c"}));
  // An explicit index inserts there, unsorted.
  ASSERT_EQ(S_OK, AddItemAt(L"z", 1).hr);
  // An explicit index puts the item exactly there even in a sorted list, so "z" sits between "a"
  // and "b" and the list is out of order from then on.
  EXPECT_EQ(Items(), (Texts{L"a", L"z", L"b", L"c"}));
}

// A bare-number error: the scode of the number, nothing of the control's own.
void ExpectItemError(const CallResult& call, long number) {
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  // The scode is the number as a FACILITY_CONTROL error; for 381 that is MAKE_HRESULT(1, 10,
  // 0x17D), which is 0x800A017D.
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number), call.scode);
}

// Three items, so 3 is already outside and -1 is refused for ItemData. Most members answer 381,
// RemoveItem answers 5, and a List put at exactly ListCount appends instead of failing.
TEST_F(ListBoxDispatchTest, ItemMembersRefuseIndexesOutsideTheListWithTheirNumbers) {
  AddItems(3);
  Variant out;
  ExpectItemError(GetAt(kList, 5, out), 381);
  ExpectItemError(GetAt(kItemData, 3, out), 381);
  ExpectItemError(GetAt(kItemData, -1, out), 381);
  ExpectItemError(GetAt(kSelected, 7, out), 381);
  ExpectItemError(SetSelected(7, true), 381);
  ExpectItemError(SetItemData(3, 1), 381);
  ExpectItemError(CallMethod(kRemoveItem, 3), 5);
  ExpectItemError(AddItemAt(L"x", 9), 381);
  Variant text(L"x");
  ExpectItemError(PutAt(kList, 4, text), 381);
  ASSERT_EQ(S_OK, PutAt(kList, 3, text).hr);  // ListCount: appends
  // The item added through the List put is reported by NewIndex like any AddItem, and the count
  // grows from 3 to 4.
  EXPECT_EQ(3, GetLong(kNewIndex));
  EXPECT_EQ(4, GetLong(kListCount));
}

// Only the text of item 1 is replaced; the ItemData set before the put, 77, stays with it.
TEST_F(ListBoxDispatchTest, ReplacedTextKeepsItsValue) {
  AddItem(L"b");
  AddItem(L"d");
  ASSERT_EQ(S_OK, SetItemData(1, 77).hr);
  Variant text(L"a");
  ASSERT_EQ(S_OK, PutAt(kList, 1, text).hr);
  EXPECT_EQ(L"a", ListAt(1));
  EXPECT_EQ(77, ItemDataAt(1));
}

// found is the index FindItem should return, or -1 for no match.
struct FindCase {
  const wchar_t* text;
  bool exact;
  long start;  // -1000: not given
  long found;
};

class FindItemTest : public ListBoxTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindItemTest, FindsAfterTheStartAndNeverRaises) {
  SiteRows(6);
  AddItem(L"x");
  AddItem(L"Abc");
  AddItem(L"ab");
  const FindCase& c = GetParam();
  VARIANT args[3];
  Variant text(c.text), exact(c.exact), start(c.start);
  UINT count = 2;
  // DISPPARAMS holds arguments last-first, so an optional start goes into args[0], ahead of the
  // flag and the text.
  if (c.start != -1000) {
    args[0] = start;
    args[1] = exact;
    args[2] = text;
    count = 3;
  } else {
    args[0] = exact;
    args[1] = text;
  }
  Variant result;
  ASSERT_EQ(S_OK, Invoke(Control(), kFindItem, DISPATCH_METHOD, args, count, &result).hr);
  EXPECT_EQ(c.found, result.lVal);
}

// The list is x, Abc, ab. An inexact "ab" matches "Abc" at 1 first, while an exact one needs index
// 2. A start of 1 searches after it and finds 2. A start of 50 finds 1, as if no start were given.
// Every case returns S_OK, and a miss returns -1.
INSTANTIATE_TEST_SUITE_P(Searches, FindItemTest,
                         ::testing::Values(FindCase{L"ab", false, -1000, 1}, FindCase{L"ab", true, -1000, 2},
                                           FindCase{L"ab", false, 1, 2}, FindCase{L"nothing", false, -1000, -1},
                                           FindCase{L"ab", true, -7, 2}, FindCase{L"ab", false, 50, 1}));

// In MultipleSelect a ListIndex put moves the caret to 5 without selecting it but still raises
// ItemClick with 5. A put of -1 clears every selection and raises no ItemClick.
TEST_F(ListBoxDispatchTest, ListIndexInMultipleSelectMovesOnlyTheCaretAndClicks) {
  ASSERT_EQ(S_OK, PutLong(kStyle, kMultipleSelect).hr);
  AddItems(8);
  ASSERT_EQ(S_OK, PutLong(kListIndex, 5).hr);
  EXPECT_EQ(5, GetLong(kListIndex));
  EXPECT_FALSE(SelectedAt(5));
  EXPECT_EQ(Arguments(kItemClickEvent), (std::vector<long>{5}));
  SetSelected(2, true);
  SetSelected(3, true);
  // The clear drops the first put's ItemClick, so the count below covers only the -1 put.
  container.Events().Clear();
  ASSERT_EQ(S_OK, PutLong(kListIndex, -1).hr);
  EXPECT_EQ(0, GetLong(kSelCount));
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(0u, Count(kItemClickEvent));
}

// 3 equals ListCount and is outside, like 99 and -2. The refused puts leave item 1 current and
// selected and raise no ItemClick.
TEST_F(ListBoxDispatchTest, ListIndexOutsideTheListRaises380ChangesNothingAndDoesNotClick) {
  AddItems(3);
  ASSERT_EQ(S_OK, PutLong(kListIndex, 1).hr);
  container.Events().Clear();
  for (const long bad : {3L, 99L, -2L}) ExpectItemError(PutLong(kListIndex, bad), 380);
  EXPECT_EQ(1, GetLong(kListIndex));
  EXPECT_TRUE(SelectedAt(1));
  EXPECT_EQ(0u, Count(kItemClickEvent));
}

// Adding items does not pick a current one. Text stays empty until ListIndex names an item, and it
// then gives that item's text.
TEST_F(ListBoxDispatchTest, ANewOrClearedListHasNoCurrentItem) {
  EXPECT_EQ(-1, GetLong(kListIndex));
  AddItems(3);
  EXPECT_EQ(-1, GetLong(kListIndex));
  Variant text;
  ASSERT_EQ(S_OK, Get(Control(), kText, text).hr);
  EXPECT_EQ(L"", text.Text());
  PutLong(kListIndex, 2);
  ASSERT_EQ(S_OK, Get(Control(), kText, text).hr);
  EXPECT_EQ(L"项目2", text.Text());
  Invoke(Control(), kClear, DISPATCH_METHOD, nullptr, 0, nullptr);
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(0, GetLong(kListCount));
}

// Re-sited at 8 rows, so LargeChange is 7. Item 12 below the view becomes the last row: top 12 - 7
// = 5. Item 3 above top 5 becomes the top row.
TEST_F(ListBoxDispatchTest, ListIndexBelowTheRowsScrollsItToTheLastRowAndAboveToTheTop) {
  // 8 rows: LargeChange 7.
  container.Unsite();
  SiteRows(8);
  AddItems(20);
  ASSERT_EQ(S_OK, PutLong(kListIndex, 12).hr);
  EXPECT_EQ(5, GetLong(kTopIndex));
  ASSERT_EQ(S_OK, PutLong(kListIndex, 3).hr);
  EXPECT_EQ(3, GetLong(kTopIndex));
  EXPECT_TRUE(SelectedAt(3));
}

// An index of -1 with true selects all nine items, and -1 with false deselects them all.
TEST_F(ListBoxDispatchTest, SelectedMinusOneSelectsEveryItemInMultipleSelect) {
  ASSERT_EQ(S_OK, PutLong(kStyle, kMultipleSelect).hr);
  AddItems(9);
  ASSERT_EQ(S_OK, SetSelected(-1, true).hr);
  EXPECT_EQ(9, GetLong(kSelCount));
  EXPECT_EQ(SelectedItems(), (std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_EQ(S_OK, SetSelected(-1, false).hr);
  EXPECT_TRUE(SelectedItems().empty());
}

// In Stand style, selecting 3 after 1 replaces the selection, so SelCount never passes 1.
// Deselecting the selected item leaves no current item, and Selected puts raise no ItemClick.
TEST_F(ListBoxDispatchTest, StandSelectsOneItemAtMostAndGetSelectedNamesIt) {
  AddItems(5);
  EXPECT_EQ(0, GetLong(kSelCount));
  EXPECT_TRUE(SelectedItems().empty());
  SetSelected(1, true);
  SetSelected(3, true);
  EXPECT_EQ(1, GetLong(kSelCount));
  EXPECT_EQ(SelectedItems(), (std::vector<long>{3}));
  SetSelected(1, false);  // not the selected one: nothing
  EXPECT_EQ(1, GetLong(kSelCount));
  SetSelected(3, false);
  EXPECT_EQ(0, GetLong(kSelCount));
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(0u, Count(kItemClickEvent));
}

// With 3 items in 6 rows nothing scrolls, so TopIndex stays 0. With 13 items, 400 is held at 7,
// where item 12 is on the last row.
TEST_F(ListBoxDispatchTest, TopIndexIsIgnoredWhileEveryItemFits) {
  AddItems(3);
  ASSERT_EQ(S_OK, PutLong(kTopIndex, 3).hr);
  EXPECT_EQ(0, GetLong(kTopIndex));
  AddItems(10);
  ASSERT_EQ(S_OK, PutLong(kTopIndex, 4).hr);
  EXPECT_EQ(4, GetLong(kTopIndex));
  ASSERT_EQ(S_OK, PutLong(kTopIndex, 400).hr);  // clamped to the last page
  EXPECT_EQ(13 - 5 - 1, GetLong(kTopIndex));
}

// Clear resets TopIndex to 0. Removing one of 13 items while the list is scrolled to 7 leaves 12
// items, and top falls back to the new last page.
TEST_F(ListBoxDispatchTest, ClearingAScrolledListAndFillingItAgainStartsAtTheTop) {
  AddItems(30);
  PutLong(kTopIndex, 20);
  ASSERT_EQ(20, GetLong(kTopIndex));
  Invoke(Control(), kClear, DISPATCH_METHOD, nullptr, 0, nullptr);
  EXPECT_EQ(0, GetLong(kTopIndex));
  AddItems(3);
  EXPECT_EQ(0, GetLong(kTopIndex));
  AddItems(10);
  PutLong(kTopIndex, 7);
  ASSERT_EQ(S_OK, CallMethod(kRemoveItem, 0).hr);
  EXPECT_EQ(6, GetLong(kTopIndex));  // 12 items, 6 rows: the last page starts at 6
}

// The fixture's list is in Stand style. A null reference put there returns S_OK but keeps the same
// skin object.
TEST_F(ListBoxDispatchTest, CheckBoxSkinIsIgnoredOutsideCheckStyle) {
  Variant before;
  ASSERT_EQ(S_OK, Get(Control(), kCheckBoxSkin, before).hr);
  ASSERT_EQ(VT_DISPATCH, before.vt);
  ASSERT_TRUE(before.pdispVal);
  VARIANT nothing;
  VariantInit(&nothing);
  nothing.vt = VT_DISPATCH;
  nothing.pdispVal = nullptr;
  EXPECT_EQ(S_OK, Invoke(Control(), kCheckBoxSkin, DISPATCH_PROPERTYPUTREF, &nothing, 1, nullptr).hr);
  Variant after;
  ASSERT_EQ(S_OK, Get(Control(), kCheckBoxSkin, after).hr);
  EXPECT_EQ(before.pdispVal, after.pdispVal);
}

// name becomes the suffix of each instantiated test's name.
struct CaptionedError {
  const char* name;
  DISPID id;
  long value;
  long number;
  const wchar_t* description;  // nullptr: the standard text of the number
};

class CaptionedErrorTest : public ListBoxTest, public ::testing::WithParamInterface<CaptionedError> {};

TEST_P(CaptionedErrorTest, RaisesWithTheFamilyCaptionAndKeepsTheOldValue) {
  SiteRows(6);
  const CaptionedError& c = GetParam();
  Variant before;
  // The value is read first so the refused put can be shown to leave it unchanged.
  Get(Control(), c.id, before);
  const CallResult call = PutLong(c.id, c.value);
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, c.number), call.scode);
  EXPECT_EQ(kSource, call.source);
  if (c.description) {
    EXPECT_EQ(c.description, call.description);
  }
  Variant after;
  Get(Control(), c.id, after);
  EXPECT_EQ(before.lVal, after.lVal);
}

// ItemSpace of 1 or 500 gives 2049 with the control's own text. Uniform put to false at run time
// gives 382. Style 3 and MousePointer 16 give 380.
INSTANTIATE_TEST_SUITE_P(
    Errors, CaptionedErrorTest,
    ::testing::Values(CaptionedError{"ItemSpaceBelowTwo", kItemSpace, 1, 2049, L"指定的值已超出有效范围!"},
                      CaptionedError{"ItemSpaceAboveTheHeight", kItemSpace, 500, 2049, L"指定的值已超出有效范围!"},
                      CaptionedError{"UniformAtRunTime", kUniform, 0, 382, nullptr},
                      CaptionedError{"StyleOutsideTheEnumeration", kStyle, 3, 380, nullptr},
                      CaptionedError{"MousePointerOutsideTheEnumeration", kMousePointer, 16, 380, nullptr}),
    [](const auto& info) { return info.param.name; });

// Unlike Style and MousePointer, FocusStyle takes a value outside its enumeration and reads it
// back.
TEST_F(ListBoxDispatchTest, AFocusStyleOutsideTheEnumerationIsKept) {
  ASSERT_EQ(S_OK, PutLong(kFocusStyle, 7).hr);
  EXPECT_EQ(7, GetLong(kFocusStyle));
}

// Turning Sorted on re-sorts the items with their ItemData, so "a" keeps 1 and "c" keeps 3, but
// the selection and the current item are dropped. Switching Style back to Stand keeps both items.
TEST_F(ListBoxDispatchTest, SwitchingStyleKeepsItemsAndValuesButNotTheSelection) {
  ASSERT_EQ(S_OK, PutLong(kStyle, kMultipleSelect).hr);
  AddItem(L"c");
  AddItem(L"a");
  SetItemData(0, 3);
  SetItemData(1, 1);
  SetSelected(-1, true);
  ASSERT_EQ(S_OK, PutBool(kSorted, true).hr);
  EXPECT_EQ(Items(), (Texts{L"a", L"c"}));
  EXPECT_EQ(1, ItemDataAt(0));
  EXPECT_EQ(3, ItemDataAt(1));
  EXPECT_EQ(0, GetLong(kSelCount));
  EXPECT_EQ(-1, GetLong(kListIndex));
  ASSERT_EQ(S_OK, PutLong(kStyle, kStand).hr);
  EXPECT_EQ(2, GetLong(kListCount));
}

// The updater's use: every offered file ticked, its size kept as the item's value.
TEST_F(ListBoxDispatchTest, UpdaterTicksEveryFileAndReadsSizesBack) {
  // In Check style a selected item is a ticked one.
  ASSERT_EQ(S_OK, PutLong(kStyle, kCheck).hr);
  const long sizes[] = {1200, 56000, 7};
  const wchar_t* files[] = {L"Albrix.exe", L"data\\JT.dat", L"说明.txt"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(S_OK, AddItem(files[i]).hr);
    // NewIndex gives the index where the item landed, so each size is set on its own file.
    ASSERT_EQ(S_OK, SetItemData(GetLong(kNewIndex), sizes[i]).hr);
  }
  ASSERT_EQ(S_OK, SetSelected(-1, true).hr);
  EXPECT_EQ(3, GetLong(kSelCount));
  for (long i = 0; i < GetLong(kListCount); ++i) {
    EXPECT_TRUE(SelectedAt(i));
    EXPECT_EQ(files[i], ListAt(i));
    EXPECT_EQ(sizes[i], ItemDataAt(i));
  }
  // Ticking through Selected puts raises no ItemCheck or ItemClick.
  EXPECT_EQ(0u, Count(kItemCheckEvent));
  EXPECT_EQ(0u, Count(kItemClickEvent));
}

// ---- persistence

std::vector<std::pair<std::wstring, long>> SavedItems(PropertyBag& bag) {
  std::vector<std::pair<std::wstring, long>> saved;
  // Only these five names are read, in this order, and missing ones are skipped. A text is reduced
  // to its first character and any other type to -1, so comparisons stay simple.
  for (const wchar_t* name : {L"ListCount", L"List0", L"ItemData0", L"List1", L"ItemData1"}) {
    const VARIANT* v = bag.Find(name);
    if (!v) continue;
    saved.emplace_back(name, v->vt == VT_I4 ? v->lVal : (v->vt == VT_BSTR ? static_cast<long>(v->bstrVal[0]) : -1));
  }
  return saved;
}

ComRef<PropertyBag> SaveControl(IUnknown* control) {
  // Adopt takes over the reference Create returns, so the bag is not left with an extra one.
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  ComRef<IPersistPropertyBag> persist;
  control->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
  EXPECT_TRUE(persist);
  if (persist) {
    // The control saves only properties that differ from their defaults, as the checks on
    // BackColor and Sorted below show.
    EXPECT_EQ(S_OK, persist->Save(bag.get(), TRUE, FALSE));
  }
  return bag;
}

TEST_F(ListBoxDispatchTest, SavesItemsAsCountTextsAndValuesAndReadsThemBack) {
  AddItem(L"b");
  AddItem(L"a");
  SetItemData(0, 5);
  SetItemData(1, 9);
  const ComRef<PropertyBag> bag = SaveControl(control.get());
  EXPECT_EQ(SavedItems(*bag.get()), (std::vector<std::pair<std::wstring, long>>{
                                  {L"ListCount", 2}, {L"List0", L'b'}, {L"ItemData0", 5}, {L"List1", L'a'}, {L"ItemData1", 9}}));
  // Defaults stay out of the bag; the skins are always there.
  EXPECT_FALSE(bag->Find(L"BackColor"));
  EXPECT_FALSE(bag->Find(L"Sorted"));
  EXPECT_TRUE(bag->Find(L"VSSkin"));
  EXPECT_TRUE(bag->Find(L"CheckBoxSkin"));

  container.Unsite();
  // Siting a fresh control with the bag loads the items back in their saved order, each with its
  // ItemData.
  Site(SIZE{150, HeightForRows(6)}, true, bag.get());
  EXPECT_EQ(Items(), (Texts{L"b", L"a"}));
  EXPECT_EQ(5, ItemDataAt(0));
  EXPECT_EQ(9, ItemDataAt(1));
}

// The insert at 0 puts "z" first and out of order. Sorted is saved too, so after reloading the
// list is b, d, z and each value follows its text: "z" keeps 26.
TEST_F(ListBoxDispatchTest, SortedListSavedAfterAnInsertKeepsEachValueOnItsText) {
  PutBool(kSorted, true);
  AddItem(L"b");
  AddItem(L"d");
  AddItemAt(L"z", 0);
  SetItemData(0, 26);
  SetItemData(1, 2);
  SetItemData(2, 4);
  const ComRef<PropertyBag> bag = SaveControl(control.get());
  container.Unsite();
  Site(SIZE{150, HeightForRows(6)}, true, bag.get());
  EXPECT_EQ(Items(), (Texts{L"b", L"d", L"z"}));
  EXPECT_EQ(2, ItemDataAt(0));
  EXPECT_EQ(4, ItemDataAt(1));
  EXPECT_EQ(26, ItemDataAt(2));
}

TEST_F(ListBoxDispatchTest, EveryPropertyComesBackFromTheBag) {
  struct Setting {
    DISPID id;
    long value;
  };
  const Setting settings[] = {{kBackColor, 0x123456}, {kHighLightColor, 0x1}, {kHighLightTextColor, 0x2},
                              {kTextColor, 0x3},       {kDisabledTextColor, 0x4}, {kBorderColor, 0x5},
                              {kFocusStyle, 2},        {kDisabledBorderColor, 0x6}, {kDisabledBackColor, 0x7},
                              {kMaskColor, 0x8},       {kSBTopSize, 5},          {kItemSpace, 4},
                              {kMousePointer, 11},     {kStyle, kCheck}};
  for (const Setting& s : settings) ASSERT_EQ(S_OK, PutLong(s.id, s.value).hr) << s.id;
  const DISPID flags[] = {kIntegralHeight, kSorted, kSBStretchSkin, kAutoRefresh, kAutoClick, kGetHoverItem, kTheme};
  // AutoRefresh and AutoClick are put to false and the other flags to true. The check after
  // reloading expects the same split.
  for (const DISPID id : flags) ASSERT_EQ(S_OK, PutBool(id, id == kAutoRefresh || id == kAutoClick ? false : true).hr);
  // One item is added so items round-trip alongside the properties.
  AddItem(L"一");
  const ComRef<PropertyBag> bag = SaveControl(control.get());
  container.Unsite();
  Site(SIZE{150, HeightForRows(6)}, true, bag.get());
  for (const Setting& s : settings) {
    EXPECT_EQ(s.value, GetLong(s.id)) << s.id;
  }
  for (const DISPID id : flags) {
    EXPECT_EQ(!(id == kAutoRefresh || id == kAutoClick), GetBool(id)) << id;
  }
  EXPECT_EQ(Items(), (Texts{L"一"}));
}

}  // namespace
}  // namespace albrix::test
