// The combo box's members through IDispatch by member identifier: the item store, the
// current item and the text, the errors and their sources, and persistence.
#include <gtest/gtest.h>

#include "ComboBoxTesting.h"
#include "ErrorText.h"
#include "PropertyBag.h"
#include "RecordingBag.h"
#include "TestPictures.h"

namespace albrix::test {
namespace {

using Indexes = std::vector<long>;
using Texts = std::vector<std::wstring>;

// Each test starts with the control already sited by SetUp.
class ComboBoxDispatchTest : public ComboBoxTest {
 protected:
  void SetUp() override { Site(); }
};

// Adding never makes an item current; NewIndex follows the position of the last item added, here 0
// after an insertion at the front and 2 after an append to two items.
TEST_F(ComboBoxDispatchTest, AFirstItemIsNotCurrentAndNewIndexTellsWhereItWent) {
  EXPECT_EQ(-1, GetLong(kListIndex));
  ASSERT_EQ(S_OK, AddItem(L"乙").hr);
  EXPECT_EQ(-1, GetLong(kListIndex));
  ASSERT_EQ(S_OK, AddItemAt(L"甲", 0).hr);
  EXPECT_EQ(0, GetLong(kNewIndex));
  ASSERT_EQ(S_OK, AddItem(L"丙").hr);
  EXPECT_EQ(2, GetLong(kNewIndex));
  EXPECT_EQ(Items(), (Texts{L"甲", L"乙", L"丙"}));
  EXPECT_EQ(-1, GetLong(kListIndex));
}

// Putting List at index 2 of a two-item list appends and sets NewIndex; putting index 0 replaces
// the text only, keeping ItemData 7 and leaving NewIndex at 2.
TEST_F(ComboBoxDispatchTest, ListAtTheCountAppendsAndAReplacedItemKeepsItsValue) {
  AddItems(2);
  SetItemData(0, 7);
  Variant x(L"x");
  ASSERT_EQ(S_OK, PutAt(kList, 2, x).hr);
  EXPECT_EQ(2, GetLong(kNewIndex));
  Variant y(L"y");
  ASSERT_EQ(S_OK, PutAt(kList, 0, y).hr);
  EXPECT_EQ(Items(), (Texts{L"y", L"项目1", L"x"}));
  EXPECT_EQ(7, ItemDataAt(0));
  EXPECT_EQ(2, GetLong(kNewIndex));  // a replacement is no addition
}

// With Sorted on, replacing b by z re-sorts the list: z moves to the end and takes its ItemData 2
// along.
TEST_F(ComboBoxDispatchTest, ASortedReplacementMovesTheItemWithItsValue) {
  ASSERT_EQ(S_OK, PutBool(kSorted, true).hr);
  AddItem(L"b");
  AddItem(L"c");
  AddItem(L"d");
  SetItemData(0, 2);
  Variant z(L"z");
  ASSERT_EQ(S_OK, PutAt(kList, 0, z).hr);
  EXPECT_EQ(Items(), (Texts{L"c", L"d", L"z"}));
  EXPECT_EQ(2, ItemDataAt(2));
}

// Each out-of-range index fails with DISP_E_EXCEPTION, a control-facility code and the standard
// text for its number: 381 for item indexes, 5 for RemoveItem, 380 for ListIndex.
TEST_F(ComboBoxDispatchTest, ItemMembersRefuseIndexesOutsideTheListWithTheirNumbers) {
  AddItems(2);
  struct Case {
    const char* name;
    CallResult call;
    long number;
  };
  Variant text, value(1L), result;
  // The calls run here, in order, while the array is built; the loop only checks their results.
  const Case cases[] = {
      {"ListRead", GetAt(kList, 2, result), 381},
      {"ListWrite", PutAt(kList, 5, text), 381},
      {"ItemDataRead", GetAt(kItemData, -1, result), 381},
      {"ItemDataWrite", PutAt(kItemData, 2, value), 381},
      {"AddItemBeyondTheEnd", AddItemAt(L"x", 4), 381},
      {"RemoveItem", CallMethod(kRemoveItem, 2), 5},
      {"ListIndexBelowMinusOne", PutLong(kListIndex, -2), 380},
      {"ListIndexAtTheCount", PutLong(kListIndex, 2), 380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DISP_E_EXCEPTION, c.call.hr);
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, c.number), c.call.scode);
    EXPECT_EQ(StandardErrorText(c.number), c.call.description);
  }
  // None of the refused calls changed the list or the current item, and none raised
  // SelectedIndexChanged.
  EXPECT_EQ(Items(), (Texts{L"项目0", L"项目1"}));
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(0u, Count(kSelectedIndexChangedEvent));
}

// Putting 2 twice raises the event once; putting -1 raises it with -1 but keeps the text of item
// 2.
TEST_F(ComboBoxDispatchTest, ListIndexRaisesSelectedIndexChangedOnlyWhenItChanges) {
  AddItems(3);
  ASSERT_EQ(S_OK, PutLong(kListIndex, 2).hr);
  EXPECT_EQ(GetText(kText), L"项目2");
  ASSERT_EQ(S_OK, PutLong(kListIndex, 2).hr);
  ASSERT_EQ(S_OK, PutLong(kListIndex, -1).hr);
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(GetText(kText), L"项目2");  // -1 leaves the text
  EXPECT_EQ(Arguments(kSelectedIndexChangedEvent), (Indexes{2, -1}));
}

// In drop-down-list style Text is empty while no item is current, putting it fails with 382, and
// it follows ListIndex once items exist.
TEST_F(ComboBoxDispatchTest, TextOfADropDownListIsTheCurrentItemAndCannotBeSet) {
  ASSERT_EQ(S_OK, PutLong(kStyle, kDropDownList).hr);
  EXPECT_EQ(GetText(kText), L"");
  const CallResult call = PutText(kText, L"abc");
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 382), call.scode);
  EXPECT_EQ(StandardErrorText(382), call.description);
  AddItems(2);
  PutLong(kListIndex, 1);
  EXPECT_EQ(GetText(kText), L"项目1");
}

// Each editable style gets a fresh editor: on abc, SelStart 1 with SelLength 9 is clamped to 2 and
// selects bc.
TEST_F(ComboBoxDispatchTest, TextOfAnEditableStyleShowsWithoutChange) {
  for (long style : {kDropDownCombo, kSimpleCombo}) {
    ASSERT_EQ(S_OK, PutLong(kStyle, style).hr);
    EXPECT_EQ(GetText(kText), L"");  // a new style starts a new editor
    ASSERT_EQ(S_OK, PutText(kText, L"abc").hr);
    EXPECT_EQ(GetText(kText), L"abc");
    ASSERT_EQ(S_OK, PutLong(kSelStart, 1).hr);
    ASSERT_EQ(S_OK, PutLong(kSelLength, 9).hr);
    EXPECT_EQ(2, GetLong(kSelLength));
    EXPECT_EQ(GetText(kSelText), L"bc");
  }
  // Putting Text in code raised no Change event in either style.
  EXPECT_EQ(0u, Count(kChangeEvent));
}

// One refused put: the property, the value tried, and the expected error number and source.
struct CaptionedError {
  const char* name;
  DISPID id;
  long value;
  long number;
  const wchar_t* source;
};

class CaptionedErrorTest : public ComboBoxTest, public ::testing::WithParamInterface<CaptionedError> {};

// Reads the property before and after the failed put and compares lVal, so the old value must
// survive.
TEST_P(CaptionedErrorTest, RaisesWithItsSourceAndKeepsTheOldValue) {
  Site();
  const CaptionedError& c = GetParam();
  Variant before;
  Get(Control(), c.id, before);
  const CallResult call = PutLong(c.id, c.value);
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, c.number), call.scode);
  EXPECT_EQ(c.source, call.source);
  EXPECT_EQ(StandardErrorText(c.number), call.description);
  Variant after;
  Get(Control(), c.id, after);
  EXPECT_EQ(before.lVal, after.lVal);
}

// Uniform may not be put at run time (382); Style 3 or -1 and MousePointer 16 lie outside their
// enumerations (380).
INSTANTIATE_TEST_SUITE_P(
    Errors, CaptionedErrorTest,
    ::testing::Values(CaptionedError{"UniformAtRunTime", kUniform, 0, 382, kSource},
                      CaptionedError{"StyleOutsideTheEnumeration", kStyle, 3, 380, kSource},
                      CaptionedError{"NegativeStyle", kStyle, -1, 380, kSource},
                      CaptionedError{"MousePointerOutsideTheEnumeration", kMousePointer, 16, 380, kSource}),
    [](const auto& info) { return info.param.name; });

// For both skins, an icon is refused with error 2048 and leaves the picture unchanged. A bitmap is
// accepted, and putting Nothing restores the built-in default: 102×18 for DownButtonSkin and 64×68
// for VSSkin.
TEST_F(ComboBoxDispatchTest, AnIconSkinIsRefusedAndNothingRestoresTheDefault) {
  for (DISPID id : {kDownButtonSkin, kVSSkin}) {
    SCOPED_TRACE(id);
    const ComRef<IDispatch> before = GetPicture(Control(), id);
    const ComRef<IPictureDisp> icon = IconPicture();
    const CallResult call = PutRef(Control(), id, icon.get());
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 2048), call.scode);
    EXPECT_EQ(kSource, call.source);
    EXPECT_EQ(L"不支持的图片格式!", call.description);
    EXPECT_EQ(PictureHandle(GetPicture(Control(), id).get()), PictureHandle(before.get()));
    const ComRef<IPictureDisp> other = BitmapPicture(10, 10, RGB(1, 2, 3));
    ASSERT_EQ(S_OK, PutRef(Control(), id, other.get()).hr);
    ASSERT_EQ(S_OK, PutRef(Control(), id, nullptr).hr);
    const ComRef<IDispatch> restored = GetPicture(Control(), id);
    BITMAP bitmap{};
    GetObjectW(PictureHandle(restored.get()), sizeof bitmap, &bitmap);
    EXPECT_EQ(id == kDownButtonSkin ? 102 : 64, bitmap.bmWidth);
    EXPECT_EQ(id == kDownButtonSkin ? 18 : 68, bitmap.bmHeight);
  }
}

// Three instances: the fixture's and a second one at run time share skins through Uniform, while a
// third at design time turns Uniform off, so it neither receives nor passes on skins.
TEST_F(ComboBoxDispatchTest, UniformInstancesShareTheirSkinsAndAnOwnSkinStaysOwn) {
  TestContainer other, designed;
  ComRef<IUnknown> second = library.Create(CLSID_vmComboBox), third = library.Create(CLSID_vmComboBox);
  ASSERT_EQ(S_OK, other.Site(second.get()));
  TestContainer::Options design;
  design.userMode = false;
  ASSERT_EQ(S_OK, designed.Site(third.get(), design));
  Variant off(false);
  ASSERT_EQ(S_OK, Put(designed.Control(), kUniform, off).hr);  // at design time only
  const ComRef<IPictureDisp> strip = BitmapPicture(60, 10, RGB(1, 2, 3));
  ASSERT_EQ(S_OK, PutRef(Control(), kDownButtonSkin, strip.get()).hr);
  EXPECT_EQ(PictureHandle(GetPicture(other.Control(), kDownButtonSkin).get()), PictureHandle(strip.get()));
  EXPECT_NE(PictureHandle(GetPicture(designed.Control(), kDownButtonSkin).get()), PictureHandle(strip.get()));
  const ComRef<IPictureDisp> own = BitmapPicture(30, 5, RGB(4, 5, 6));
  ASSERT_EQ(S_OK, PutRef(designed.Control(), kVSSkin, own.get()).hr);
  EXPECT_EQ(PictureHandle(GetPicture(designed.Control(), kVSSkin).get()), PictureHandle(own.get()));
  EXPECT_NE(PictureHandle(GetPicture(Control(), kVSSkin).get()), PictureHandle(own.get()));
}

// IDispatch arguments go in reverse: args[0] is the last parameter, the start index, and args[2]
// is the text.
TEST_F(ComboBoxDispatchTest, FindItemWithAStartOutsideTheListSearchesItAll) {
  AddItem(L"apple");
  AddItem(L"Banana");
  struct Case {
    const wchar_t* text;
    bool exact;
    long start;
    long found;
  } const cases[] = {{L"ban", false, -1, 1}, {L"ban", true, -1, -1}, {L"BANANA", true, -1, 1},
                     {L"apple", false, 0, 0},  {L"apple", false, -7, 0}, {L"apple", false, 99, 0},
                     {L"cherry", false, -1, -1}};
  for (const Case& c : cases) {
    VARIANT args[3];
    VariantInit(&args[0]);
    args[0].vt = VT_I4, args[0].lVal = c.start;
    VariantInit(&args[1]);
    args[1].vt = VT_BOOL, args[1].boolVal = c.exact ? VARIANT_TRUE : VARIANT_FALSE;
    Variant text(c.text);
    args[2] = text;
    Variant result;
    ASSERT_EQ(S_OK, Invoke(Control(), kFindItem, DISPATCH_METHOD, args, 3, &result).hr);
    EXPECT_EQ(c.found, result.lVal) << c.text << " " << c.start;
  }
  // Without a start (optional, by reference): from the top.
  VARIANT args[2];
  // Two arguments: exact in args[0] and the text in args[1]; with the start left out, b matches
  // Banana at 1.
  VariantInit(&args[0]);
  args[0].vt = VT_BOOL, args[0].boolVal = VARIANT_FALSE;
  Variant text(L"b");
  args[1] = text;
  Variant result;
  ASSERT_EQ(S_OK, Invoke(Control(), kFindItem, DISPATCH_METHOD, args, 2, &result).hr);
  EXPECT_EQ(1, result.lVal);
}

// Removing the hidden list box that stores the items makes FindItem return -2 with S_OK for both
// exact and prefix search.
TEST_F(ComboBoxDispatchTest, FindItemAnswersMinusTwoWhenItsStoreCannotAnswer) {
  AddItem(L"apple");
  // The items live in a hidden list box under the store's own owner window, a message-only
  // window of this thread: the control's only one.
  HWND store = nullptr;
  // Walks the message-only windows until one of this thread has a ListBox child.
  for (HWND owner = nullptr; !store && (owner = FindWindowExW(HWND_MESSAGE, owner, nullptr, nullptr));) {
    if (GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId())
      store = FindWindowExW(owner, nullptr, L"ListBox", nullptr);
  }
  ASSERT_TRUE(store);
  DestroyWindow(store);
  for (const bool exact : {false, true}) {
    VARIANT args[2];
    VariantInit(&args[0]);
    args[0].vt = VT_BOOL, args[0].boolVal = exact ? VARIANT_TRUE : VARIANT_FALSE;
    Variant text(L"apple");
    args[1] = text;
    Variant result;
    ASSERT_EQ(S_OK, Invoke(Control(), kFindItem, DISPATCH_METHOD, args, 2, &result).hr) << "never raises";
    EXPECT_EQ(-2, result.lVal) << exact;
  }
}

// Removing item 0 while item 1 is current still clears the current item; Clear empties the list
// and clears it too.
TEST_F(ComboBoxDispatchTest, ClearAndRemoveLeaveNoCurrentItem) {
  AddItems(3);
  PutLong(kListIndex, 1);
  ASSERT_EQ(S_OK, CallMethod(kRemoveItem, 0).hr);
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(2, GetLong(kListCount));
  PutLong(kListIndex, 0);
  ASSERT_EQ(S_OK, Invoke(Control(), kClear, DISPATCH_METHOD, nullptr, 0, nullptr).hr);
  EXPECT_EQ(-1, GetLong(kListIndex));
  EXPECT_EQ(0, GetLong(kListCount));
}

// ---- persistence

ComRef<RecordingBag> SaveControl(IUnknown* control) {
  auto bag = ComRef<RecordingBag>::Adopt(new RecordingBag);
  ComRef<IPersistPropertyBag> persist;
  control->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
  EXPECT_TRUE(persist);
  if (persist) {
    // Both flags are TRUE: clear the dirty state and save all properties.
    EXPECT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
  }
  // Returned even when the interface is missing; EXPECT_TRUE has already recorded the failure.
  return bag;
}

// Even with fSaveAllProperties TRUE, a new control writes only the two skins.
TEST_F(ComboBoxDispatchTest, DefaultsStayOutOfTheBagAndTheSkinsAreAlwaysThere) {
  const ComRef<RecordingBag> bag = SaveControl(control.get());
  EXPECT_EQ(bag->written, (Texts{L"VSSkin", L"DownButtonSkin"}));
}

TEST_F(ComboBoxDispatchTest, EveryPropertyComesBackFromTheBagInItsOrder) {
  struct Setting {
    DISPID id;
    long value;
  };
  // Fifteen long properties and five flags, each set away from its default so that each one is
  // written.
  const Setting settings[] = {{kBackColor, 0x123456},   {kBorderStyle, 4},          {kStyle, kSimpleCombo},
                              {kMousePointer, 11},      {kTextColor, 0x3},          {kBorderColor, 0x5},
                              {kShowItemCount, 4},      {kMaskColor, 0x8},          {kSBTopSize, 5},
                              {kHighLightColor, 0x1},   {kHighLightTextColor, 0x2}, {kDisabledBackColor, 0x7},
                              {kDisabledBorderColor, 0x6}, {kDisabledTextColor, 0x4}, {kMatching, 2}};
  for (const Setting& s : settings) ASSERT_EQ(S_OK, PutLong(s.id, s.value).hr) << s.id;
  const std::pair<DISPID, bool> flags[] = {{kEnabled, false},      {kSorted, true}, {kAutoRefresh, false},
                                           {kSBStretchSkin, false}, {kTheme, true}};
  for (const auto& f : flags) ASSERT_EQ(S_OK, PutBool(f.first, f.second).hr);
  AddItem(L"一");
  AddItem(L"二");  // sorted first in the code page
  SetItemData(1, 9);
  EXPECT_EQ(Items(), (Texts{L"二", L"一"}));
  const ComRef<RecordingBag> bag = SaveControl(control.get());
  // The items are written between BorderStyle and Style: the count, each text, and ItemData only
  // for item 1, the one with a value.
  EXPECT_EQ(bag->written,
            (Texts{L"BackColor", L"Enabled", L"BorderStyle", L"ListCount", L"List0", L"List1", L"ItemData1", L"Style",
                   L"MousePointer", L"TextColor", L"BorderColor", L"Sorted", L"AutoRefresh", L"ShowItemCount",
                   L"VSSkin", L"DownButtonSkin", L"MaskColor", L"SBTopSize", L"SBStretchSkin", L"HighLightColor",
                   L"HighLightTextColor", L"DisabledBackColor", L"DisabledBorderColor", L"DisabledTextColor",
                   L"Matching", L"Theme"}));
  container.Unsite();
  // Sites the control again, loading from the saved bag.
  Site(RECT{10, 10, 160, 31}, true, bag.get());
  for (const Setting& s : settings) {
    EXPECT_EQ(s.value, GetLong(s.id)) << s.id;
  }
  for (const auto& f : flags) {
    EXPECT_EQ(f.second, GetBool(f.first)) << f.first;
  }
  EXPECT_EQ(Items(), (Texts{L"二", L"一"}));
  EXPECT_EQ(9, ItemDataAt(1));
  // NewIndex after loading is 1, the last item read back.
  EXPECT_EQ(1, GetLong(kNewIndex));
  // Only the first 23 reads are checked: MouseIcon, Font and Uniform are read although they were
  // not written, and no list entry is among them.
  const Texts read(bag->read.begin(), bag->read.begin() + 23);
  EXPECT_EQ(read, (Texts{L"BackColor", L"Enabled", L"BorderStyle", L"Style", L"MousePointer", L"MouseIcon",
                         L"TextColor", L"BorderColor", L"Sorted", L"AutoRefresh", L"ShowItemCount", L"Font",
                         L"MaskColor", L"SBTopSize", L"SBStretchSkin", L"HighLightColor", L"HighLightTextColor",
                         L"DisabledBackColor", L"DisabledBorderColor", L"DisabledTextColor", L"Matching", L"Uniform",
                         L"Theme"}));
}

TEST_F(ComboBoxDispatchTest, SortedSwitchedOnAtRunTimeSortsTheItemsWithTheirValuesAndDropsTheCurrentItem) {
  ExpectSortedAtRunTimeKeepsValuesAndDropsTheCurrentItem(kSorted, kListIndex);
}

// Uses the base fixture so that it can site at design time itself instead of through SetUp.
TEST_F(ComboBoxTest, UniformAtDesignTimeWhileThemedChangesNothing) {
  Site(RECT{10, 10, 160, 31}, false);
  ExpectUniformAtDesignTimeOnlyWithoutTheme(kUniform, kTheme);
}

}  // namespace
}  // namespace albrix::test
