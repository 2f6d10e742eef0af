// Every class of every control library, created as a script creates it (from its file, no
// container, no InitNew, no Load) and driven by member identifier: each member with an initial
// value reads it, a default skin is a picture, and the list controls take, keep and sort items.
#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ComRef.h"
#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "InitialValues.h"
#include "LibraryClasses.h"
#include "OleApartment.h"
#include "PropertyBag.h"
#include "UserControl.h"

namespace albrix::test {
namespace {

// One row: the library file, the class name and the value each listed member must read right after
// creation.
struct ClassInitials {
  const wchar_t* library;
  const wchar_t* name;
  std::vector<Initial> initials;
};

// Shared by the vertical and horizontal rows, which promise the same values.
const std::vector<Initial> kScrollBar = {
    {L"Enabled", Flag(true)},    {L"MaskColor", Color(0xFF00FF)}, {L"MouseIcon", kNothing},
    {L"MousePointer", Number(0)}, {L"Min", Number(0)},            {L"Max", Number(100)},
    {L"Value", Number(0)},        {L"LargeChange", Number(10)},   {L"Skin", kPicture},
    {L"SmallChange", Number(1)},  {L"Uniform", Flag(true)},       {L"BarTopSize", Number(3)},
    {L"Fold", Number(0)},         {L"StretchSkin", Flag(true)},   {L"Theme", Flag(false)},
};

// Built once on first use; the order of the rows does not matter, since InitialsOf searches by
// name, but each row must name a class the build makes, as InitialValueTable checks.
const std::vector<ClassInitials>& Table() {
  static const std::vector<ClassInitials> table = {
      {L"VelmoVSBar.ocx", L"vmVSBar", kScrollBar},
      {L"VelmoHSBar.ocx", L"vmHSBar", kScrollBar},
      {L"VelmoListBox.ocx",
       L"vmListBox",
       {{L"BackColor", Color(0xFAFAFA)},           {L"Enabled", Flag(true)},
        {L"MousePointer", Number(0)},              {L"MouseIcon", kNothing},
        {L"ListCount", Number(0)},                 {L"NewIndex", Number(0)},
        {L"Text", Text(L"")},                      {L"ListIndex", Number(-1)},
        {L"HighLightColor", Color(0xF5E3BA)},      {L"HighLightTextColor", Color(0)},
        {L"TextColor", Color(0)},                  {L"DisabledTextColor", Color(0xA6A6A6)},
        {L"BorderColor", Color(0x585858)},         {L"FocusStyle", Number(0)},
        {L"IntegralHeight", Flag(false)},          {L"Style", Number(0)},
        {L"Uniform", Flag(true)},                  {L"DisabledBorderColor", Color(0x8A8A8A)},
        {L"DisabledBackColor", Color(0xF0F0F0)},   {L"Sorted", Flag(false)},
        {L"VSSkin", kPicture},                     {L"MaskColor", Color(0xFF00FF)},
        {L"SBTopSize", Number(3)},                 {L"SBStretchSkin", Flag(false)},
        {L"CheckBoxSkin", kPicture},               {L"AutoRefresh", Flag(true)},
        {L"ItemSpace", Number(2)},                 {L"AutoClick", Flag(true)},
        {L"GetHoverItem", Flag(false)},            {L"Theme", Flag(false)}}},
      {L"VelmoComboBox.ocx",
       L"vmComboBox",
       {{L"BackColor", Color(0xFAFAFA)},           {L"Enabled", Flag(true)},
        {L"BorderStyle", Number(1)},               {L"ListCount", Number(0)},
        {L"ListIndex", Number(-1)},                {L"Style", Number(0)},
        {L"Text", Text(L"")},                      {L"MousePointer", Number(0)},
        {L"MouseIcon", kNothing},                  {L"DownButtonSkin", kPicture},
        {L"VSSkin", kPicture},                     {L"TextColor", Color(0)},
        {L"BorderColor", Color(0x585858)},         {L"Sorted", Flag(false)},
        {L"AutoRefresh", Flag(true)},              {L"ShowItemCount", Number(10)},
        {L"MaskColor", Color(0xFF00FF)},           {L"SBTopSize", Number(3)},
        {L"SBStretchSkin", Flag(true)},            {L"HighLightColor", Color(0xF5E3BA)},
        {L"HighLightTextColor", Color(0)},         {L"DisabledBackColor", Color(0xF0F0F0)},
        {L"DisabledBorderColor", Color(0x8A8A8A)}, {L"DisabledTextColor", Color(0xA6A6A6)},
        {L"Matching", Number(0)},                  {L"Uniform", Flag(true)},
        {L"Theme", Flag(false)}}},
      {L"VelmoOptionButton.ocx",
       L"vmOptionButton",
       {{L"BackColor", Color(0xFFFFFF)},   {L"Enabled", Flag(true)},     {L"BackStyle", Number(0)},
        {L"MaskColor", Color(0xFF00FF)},   {L"Alignment", Number(0)},    {L"DisabledTextColor", Color(0)},
        {L"TextColor", Color(0)},          {L"ID", Flag(false)},         {L"SingleLine", Flag(false)},
        {L"Skin", kPicture},               {L"UseMaskColor", Flag(true)}, {L"Value", Flag(false)},
        {L"MousePointer", Number(0)},      {L"MouseIcon", kNothing},     {L"Uniform", Flag(true)},
        {L"ShowFocusRect", Flag(true)},    {L"Theme", Flag(false)}}},
      {L"VelmoCheckBox.ocx",
       L"vmCheckBox",
       {{L"BackColor", Color(0x8000000F)},   {L"Enabled", Flag(true)},         {L"BackStyle", Number(0)},
        {L"Alignment", Number(0)},           {L"SingleLine", Flag(false)},     {L"Value", Number(0)},
        {L"TextColor", Color(0)},            {L"DisabledTextColor", Color(0x808080)},
        {L"MaskColor", Color(0)},            {L"UseMaskColor", Flag(false)},   {L"ShowFocusRect", Flag(true)},
        {L"Tristate", Flag(false)},          {L"Skin", kPicture},              {L"Uniform", Flag(true)},
        {L"MousePointer", Number(0)},        {L"MouseIcon", kNothing},         {L"Theme", Flag(false)}}},
      {L"VelmoFrame.ocx",
       L"vmFrame",
       {{L"Enabled", Flag(true)},                  {L"OLEDropMode", Number(0)},
        {L"TextColor", Color(0)},                  {L"DisabledTextColor", Color(0x808080)},
        {L"BorderColor", Color(0xC0C0A0)},         {L"DisabledBorderColor", Color(0xC0C0A0)},
        {L"MousePointer", Number(0)},              {L"MouseIcon", kNothing},
        {L"AutoChiderEnabled", Flag(true)},        {L"BorderStyle", Number(1)},
        {L"Picture", kNothing},                    {L"BorderShadowColor", Color(0x808080)},
        {L"CaptionAlignment", Number(0)},          {L"BevelAngle", Number(6)},
        {L"Theme", Flag(false)}}},
      {L"VelmoHyperlink.ocx",
       L"vmHyperlink",
       {{L"BackColor", Color(0x8000000F)},          {L"Enabled", Flag(true)},
        {L"MouseIcon", kNothing},                   {L"MousePointer", Number(0)},
        {L"LinkColor", Color(0x80000012)},          {L"Caption", Text(L"http://www.korrin.example/")},
        {L"URL", Text(L"http://www.korrin.example/")}, {L"TextColor", Color(0)},
        {L"Icon", kNothing},                        {L"LinkTextStart", Number(1)},
        {L"LinkTextLength", Number(0)},             {L"ShowFocusRect", Flag(true)},
        {L"MaskColor", Color(0)},                   {L"HotColor", Color(0xFF0000)},
        {L"AutoMouseIcon", Flag(true)}}},
      {L"VelmoTooltip.ocx",
       L"vmTooltip",
       {{L"Transparence", Number(25)},       {L"Shape", Number(3)},          {L"NewLineSymbol", Text(L"|")},
        {L"CaptionSymbol", Text(L"$")},      {L"Margin", Number(8)},         {L"CaptionColor", Color(0xFFFFFF)},
        {L"Indent", Number(0)},              {L"BorderStyle", Number(1)},    {L"BackColor", Color(0xFFFFFF)},
        {L"BorderColor", Color(0xEA9445)},   {L"TextColor", Color(0)},       {L"Icon", kPicture},
        {L"IconPosition", Number(8)},        {L"ToolBoxX", Number(-1)},      {L"ToolBoxY", Number(-1)},
        {L"Skin", kPicture},                 {L"SkinPlan", Number(6)},       {L"TextAlignment", Number(0)},
        {L"ToolBoxHeight", Number(0)},       {L"ToolBoxWidth", Number(200)}, {L"StrokeColor", Color(0xEA9445)},
        {L"CaptionStroke", Flag(true)},      {L"IconMaskColor", Color(0xFFFFFF)}}},
  };
  return table;
}

// The members of a class in the table; none for a class with no initial value to promise
// (the outside button and progress bar, the item-list page).
const ClassInitials* InitialsOf(const LibraryClass& cls) {
  // Both the file and the class name must match, so a class name found in two files needs two
  // rows; the first match wins.
  for (const ClassInitials& row : Table())
    if (cls.libraryFile == row.library && cls.name == row.name) return &row;
  return nullptr;
}

// Creates the class from its file with no container, no InitNew and no Load, as a script does.
class InitialValueTest : public ::testing::TestWithParam<LibraryClass> {
 protected:
  void SetUp() override {
    library_ = std::make_unique<ControlLibraryFile>(GetParam().file.c_str());
    object_ = library_->Create(GetParam().clsid);
    // A failed assertion in SetUp ends the test before its body runs.
    ASSERT_TRUE(object_);
  }
  void TearDown() override {
    // The object is released before the library it came from, so its release runs while the
    // library is still held.
    object_.reset();
    library_.reset();
  }
  // Queried anew on each call; the result is empty when the class has no IDispatch.
  ComRef<IDispatch> Dispatch() const { return object_.As<IDispatch>(IID_IDispatch); }

  // Declared first and so destroyed last: the apartment outlives the library and the object.
  OleApartment ole_;
  std::unique_ptr<ControlLibraryFile> library_;
  ComRef<IUnknown> object_;
};

TEST_P(InitialValueTest, EveryMemberReadsItsInitialValueBeforeInitNewOrLoad) {
  const ComRef<IDispatch> object = Dispatch();
  ASSERT_TRUE(object);
  // InitialsOf is never null here, because ClassesWithInitials admits only classes with a row.
  for (const Initial& initial : InitialsOf(GetParam())->initials) ExpectReads(object.get(), initial);
}

// Windows this thread creates while the counter lives.
class CreatedWindows {
 public:
  // A CBT hook on this thread only, with no module handle, which is allowed for a hook on the
  // calling thread. The count restarts at 0 with each counter.
  CreatedWindows() : hook_(SetWindowsHookExW(WH_CBT, Count, nullptr, GetCurrentThreadId())) { count_ = 0; }
  CreatedWindows(const CreatedWindows&) = delete;
  CreatedWindows& operator=(const CreatedWindows&) = delete;
  ~CreatedWindows() { UnhookWindowsHookEx(hook_); }
  int Count() const { return count_; }

 private:
  static LRESULT CALLBACK Count(int code, WPARAM wp, LPARAM lp) {
    // HCBT_CREATEWND arrives before each window this thread creates, child windows included.
    if (code == HCBT_CREATEWND) ++count_;
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  // Static because the hook procedure has no object to reach; thread-local so each thread keeps
  // its own count. Two counters alive on one thread would share it.
  static thread_local int count_;
  HHOOK hook_;
};
thread_local int CreatedWindows::count_ = 0;

// What creation made (the list controls' item store among it) serves a later InitNew or
// Load: neither makes a window again.
TEST_P(InitialValueTest, InitNewOrLoadAfterCreationMakesNoWindowCreationMadeAlready) {
  // The interface and the empty bag are made before the counter, so only the windows made by
  // InitNew and Load are counted.
  ComRef<IPersistPropertyBag> persist = object_.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_TRUE(persist);
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  const CreatedWindows created;
  EXPECT_EQ(S_OK, persist->InitNew());
  EXPECT_EQ(S_OK, persist->Load(bag.get(), nullptr));
  // InitNew and then Load on the same object must both succeed without creating a single window.
  EXPECT_EQ(0, created.Count());
}

// The classes from LibraryClasses that have a row in the table, in the order LibraryClasses gives
// them.
std::vector<LibraryClass> ClassesWithInitials() {
  std::vector<LibraryClass> classes;
  for (const LibraryClass& cls : LibraryClasses())
    if (InitialsOf(cls)) classes.push_back(cls);
  return classes;
}

INSTANTIATE_TEST_SUITE_P(Libraries, InitialValueTest, ::testing::ValuesIn(ClassesWithInitials()),
                         [](const ::testing::TestParamInfo<LibraryClass>& info) { return TestName(info.param); });

TEST(InitialValueTable, NamesOnlyClassesTheBuildMakes) {
  // Fails when a row names a class the build does not make: with 9 rows but only 8 classes found,
  // the sizes differ.
  EXPECT_EQ(Table().size(), ClassesWithInitials().size());
}

// ---- the list controls' items, before InitNew or Load

class UninitialisedItemsTest : public InitialValueTest {
 protected:
  // Reads ListCount and then List(i) for each index; if ListCount comes back as anything other
  // than VT_I4, no items are read and the list is empty.
  std::vector<std::wstring> Items() {
    std::vector<std::wstring> items;
    const ComRef<IDispatch> object = Dispatch();
    Variant count;
    EXPECT_EQ(S_OK, Get(object.get(), IdOf(object.get(), L"ListCount"), count).hr);
    // Checking vt keeps the loop from reading lVal out of a variant of another type.
    for (long i = 0; count.vt == VT_I4 && i < count.lVal; ++i) {
      Variant index(i), text;
      EXPECT_EQ(S_OK, Invoke(object.get(), IdOf(object.get(), L"List"), DISPATCH_PROPERTYGET, &index, 1, &text).hr);
      items.push_back(text.Text());
    }
    return items;
  }
  CallResult AddItem(const wchar_t* text) {
    const ComRef<IDispatch> object = Dispatch();
    Variant item(text);
    // One argument; nullptr asks for no result.
    return Invoke(object.get(), IdOf(object.get(), L"AddItem"), DISPATCH_METHOD, &item, 1, nullptr);
  }
};

TEST_P(UninitialisedItemsTest, TakeKeepAndSortItems) {
  // Added in an order that is not sorted, so keeping them and sorting them give different lists.
  for (const wchar_t* text : {L"b", L"a", L"c"}) {
    const CallResult call = AddItem(text);
    // The scode is printed in hex when AddItem fails with an exception.
    ASSERT_EQ(S_OK, call.hr) << std::hex << "scode 0x" << call.scode;
  }
  EXPECT_EQ((std::vector<std::wstring>{L"b", L"a", L"c"}), Items());
  const ComRef<IDispatch> object = Dispatch();
  Variant sorted(true);
  // Setting Sorted to true reorders the items already present: b, a, c becomes a, b, c.
  ASSERT_EQ(S_OK, Put(object.get(), IdOf(object.get(), L"Sorted"), sorted).hr);
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), Items());
  // With the list sorted, "ab" sorts after "a" and before "b", so it goes in at index 1 and
  // NewIndex must report 1.
  ASSERT_EQ(S_OK, AddItem(L"ab").hr);
  Variant added;
  ASSERT_EQ(S_OK, Get(object.get(), IdOf(object.get(), L"NewIndex"), added).hr);
  EXPECT_EQ(1, added.lVal);
}

// Matched by class name alone, whatever file the class comes from.
std::vector<LibraryClass> ListControls() {
  std::vector<LibraryClass> classes;
  for (const LibraryClass& cls : LibraryClasses())
    if (cls.name == L"vmListBox" || cls.name == L"vmComboBox") classes.push_back(cls);
  return classes;
}

INSTANTIATE_TEST_SUITE_P(Libraries, UninitialisedItemsTest, ::testing::ValuesIn(ListControls()),
                         [](const ::testing::TestParamInfo<LibraryClass>& info) { return TestName(info.param); });

// Saved items as a host's bag hands them over: a writer may leave out an empty text; what a
// list saves it loads back whole; a count no list reaches is a damaged bag, refused at once
// with nothing added.
class SavedItemsTest : public UninitialisedItemsTest {
 protected:
  // The most items a list takes.
  static constexpr long kMostItems = 1000000;
  // The scode AddItem must report through DISP_E_EXCEPTION when the list is full.
  static constexpr HRESULT kOutOfSpace = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 14);

  // Each item's text and value, read by member identifier.
  static std::vector<std::pair<std::wstring, long>> Entries(IDispatch* object) {
    std::vector<std::pair<std::wstring, long>> entries;
    // Looked up once and reused for every item of a long list.
    const DISPID list = IdOf(object, L"List"), itemData = IdOf(object, L"ItemData");
    Variant count;
    EXPECT_EQ(S_OK, Get(object, IdOf(object, L"ListCount"), count).hr);
    for (long i = 0; count.vt == VT_I4 && i < count.lVal; ++i) {
      Variant index(i), text, value;
      EXPECT_EQ(S_OK, Invoke(object, list, DISPATCH_PROPERTYGET, &index, 1, &text).hr);
      EXPECT_EQ(S_OK, Invoke(object, itemData, DISPATCH_PROPERTYGET, &index, 1, &value).hr);
      // An ItemData that is not VT_I4 is recorded as -1, so it shows up as a mismatch instead of a
      // value read from the wrong union member.
      entries.emplace_back(text.Text(), value.vt == VT_I4 ? value.lVal : -1);
    }
    return entries;
  }
  // Reads lVal without checking vt; callers compare it with counts a list has just reported.
  long Count() {
    const ComRef<IDispatch> object = Dispatch();
    Variant count;
    EXPECT_EQ(S_OK, Get(object.get(), IdOf(object.get(), L"ListCount"), count).hr);
    return count.lVal;
  }
};

// Writes ListCount and only the List keys given; any index left out is absent from the bag, as a
// writer may leave out an empty text.
ComRef<PropertyBag> SavedItems(long count, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts) {
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  UserControl::WriteLong(bag.get(), L"ListCount", count);
  for (const auto& [key, text] : texts) UserControl::WriteString(bag.get(), key, text);
  return bag;
}

TEST_P(SavedItemsTest, AMissingTextIsAnEmptyItemAndTheItemsAfterItStay) {
  const auto persist = object_.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_TRUE(persist);
  // A count of 3 with List1 absent: index 1 must load as an empty text, and List2 must still reach
  // index 2.
  ASSERT_EQ(S_OK, persist->Load(SavedItems(3, {{L"List0", L"a"}, {L"List2", L"c"}}).get(), nullptr));
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"", L"c"}), Items());
}

TEST_P(SavedItemsTest, ACountNoListReachesIsAnInvalidPropertyValueAndNothingIsAdded) {
  const auto persist = object_.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_TRUE(persist);
  // One past the most a list takes and the largest LONG are both refused; the list must still be
  // empty after each refusal.
  for (const long count : {kMostItems + 1, 0x7FFFFFFFL}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 380),
              persist->Load(SavedItems(count, {{L"List0", L"a"}}).get(), nullptr));
    EXPECT_TRUE(Items().empty());
  }
}

TEST_P(SavedItemsTest, AHundredThousandItemsSavedLoadBackWholeWithTheirValues) {
  constexpr long kItems = 100000;
  const ComRef<IDispatch> object = Dispatch();
  const DISPID addItem = IdOf(object.get(), L"AddItem"), itemData = IdOf(object.get(), L"ItemData");
  std::vector<std::pair<std::wstring, long>> expected;
  for (long i = 0; i < kItems; ++i) {
    // Every seventh item has value 0 (i = 0, 7, 14 and so on); the others have three times their
    // index, so i = 8 has 24.
    expected.emplace_back(L"邮票 " + std::to_wstring(i) + L" 号", i % 7 ? i * 3 : 0);
    Variant text(expected.back().first.c_str());
    ASSERT_EQ(S_OK, Invoke(object.get(), addItem, DISPATCH_METHOD, &text, 1, nullptr).hr) << i;
    // Arguments go last-first, as in DISPPARAMS: args[1] is the index and args[0] the value
    // assigned to ItemData at that index.
    VARIANT args[2];
    V_VT(&args[0]) = VT_I4, V_I4(&args[0]) = expected.back().second;
    V_VT(&args[1]) = VT_I4, V_I4(&args[1]) = i;
    ASSERT_EQ(S_OK, Invoke(object.get(), itemData, DISPATCH_PROPERTYPUT, args, 2, nullptr).hr) << i;
  }
  const auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  const auto saver = object_.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_TRUE(saver);
  // Clears the dirty flag and saves all properties, not only the ones that were changed.
  ASSERT_EQ(S_OK, saver->Save(bag.get(), TRUE, TRUE));

  // A second object from the same library, so the items can come back only through the bag.
  const ComRef<IUnknown> copy = library_->Create(GetParam().clsid);
  ASSERT_TRUE(copy);
  const auto loader = copy.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_TRUE(loader);
  ASSERT_EQ(S_OK, loader->Load(bag.get(), nullptr));
  const auto entries = Entries(copy.As<IDispatch>(IID_IDispatch).get());
  ASSERT_EQ(entries.size(), expected.size());
  // ASSERT stops at the first mismatch and prints its index, instead of reporting up to 100000
  // failures.
  for (long i = 0; i < kItems; ++i) ASSERT_EQ(entries[i], expected[i]) << i;
}

TEST_P(SavedItemsTest, AFullListRefusesAnotherItemAsOutOfSpace) {
  const auto persist = object_.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_TRUE(persist);
  // Only List0 has a text, so the other 999999 items load as empty texts.
  ASSERT_EQ(S_OK, persist->Load(SavedItems(kMostItems, {{L"List0", L"a"}}).get(), nullptr));
  ASSERT_EQ(Count(), kMostItems);
  const CallResult call = AddItem(L"one more");
  // The refusal comes as an exception with kOutOfSpace as its scode, and the count must stay at
  // kMostItems.
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(kOutOfSpace, call.scode);
  EXPECT_EQ(Count(), kMostItems);
}

INSTANTIATE_TEST_SUITE_P(Libraries, SavedItemsTest, ::testing::ValuesIn(ListControls()),
                         [](const ::testing::TestParamInfo<LibraryClass>& info) { return TestName(info.param); });

}  // namespace
}  // namespace albrix::test
