// The grid as an object: its identity and members read back from the type library, its
// saved properties, and the GDI and USER objects it holds over many paints and lives.
#include <olectl.h>

#include <algorithm>
#include <climits>

#include "Albrix.h"
#include "ControlLibrary.h"
#include "DataListTesting.h"
#include "GuiObjectCount.h"
#include "support/TestPicture.h"

namespace albrix::test {
namespace {

ComRef<IDispatch> NewGrid() {
  ComRef<IClassFactory> factory;
  ComRef<IDispatch> grid;
  if (SUCCEEDED(GetAlbumClassObject(CLSID_DataList, IID_IClassFactory, factory.put_void())))
    factory->CreateInstance(nullptr, IID_IDispatch, grid.put_void());
  return grid;
}

// A property bag that keeps the order of the keys written to it.
class OrderedBag final : public IPropertyBag {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IPropertyBag)) return *object = nullptr, E_NOINTERFACE;
    *object = this;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
    for (auto& [key, stored] : values)
      if (key == name) return VariantCopy(value, &stored);
    return E_INVALIDARG;
  }
  STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override {
    values.emplace_back(name, VARIANT{});
    VariantInit(&values.back().second);
    return VariantCopy(&values.back().second, value);
  }
  ~OrderedBag() {
    for (auto& entry : values) VariantClear(&entry.second);
  }
  std::vector<std::wstring> Keys() const {
    std::vector<std::wstring> keys;
    for (const auto& entry : values) keys.push_back(entry.first);
    return keys;
  }
  std::vector<std::pair<std::wstring, VARIANT>> values;
};

class DataListObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { OleInitialize(nullptr); }
  void TearDown() override { OleUninitialize(); }
};

// Lists the grid's own members in type-library order by their dispatch ids, then checks that each
// of the eight events has the id, name and by-reference parameter types the containers expect.
TEST_F(DataListObjectTest, IdentityMembersAndEventsComeFromTheTypeLibraryInOrder) {
  const ControlClass* cls = ThisLibrary().Find(CLSID_DataList);
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->progId, L"Albrix.DataList");
  ComRef<IDispatch> grid = NewGrid();
  ASSERT_TRUE(grid);
  ComRef<ITypeInfo> info;
  ASSERT_EQ(S_OK, grid->GetTypeInfo(0, 0, info.put()));
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
  std::vector<std::pair<std::wstring, MEMBERID>> members;
  // Type information lists a property's get and put as separate functions with the same memid, so
  // the consecutive-duplicate check further down keeps one entry for each pair.
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* desc = nullptr;
    info->GetFuncDesc(i, &desc);
    BSTR name = nullptr;
    info->GetDocumentation(desc->memid, &name, nullptr, nullptr, nullptr);
    // The seven slots of IUnknown and IDispatch come first in the vtable, so any function whose
    // offset is below seven pointers is skipped and only the grid's own members are compared.
    if (desc->oVft >= static_cast<SHORT>(7 * sizeof(void*)) &&
        (members.empty() || members.back().second != desc->memid))
      members.emplace_back(name, desc->memid);
    SysFreeString(name);
    info->ReleaseFuncDesc(desc);
  }
  info->ReleaseTypeAttr(attr);
  const std::vector<std::pair<std::wstring, MEMBERID>> expected = {
      {L"BackColor", 0x6803000D},   {L"ForeColor", 0x6803000C},
      {L"BackColor1", 0x6803000B},  {L"ForeColor1", 0x6803000A},
      {L"BackBitmap", 0x68030009},  {L"UseGridColor", 0x68030008},
      {L"LineColor", 0x68030007},   {L"GetHeaderCaption", 0x60030024},
      {L"ClearHeader", 0x60030025}, {L"UpdateHeader", 0x60030026},
      {L"Enabled", 0x68030006},     {L"Font", 0x68030005},
      {L"Refresh", 0x60030027},     {L"Skin", 0x68030004},
      {L"SortIndex", 0x68030003},   {L"Records", 0x68030002},
      {L"Selected", 0x68030001},    {L"ShowHeader", 0x68030000}};
  // The expected list runs in vtable order, not dispatch-id order: the property ids count down
  // from 0x6803000D while the methods are interleaved at 0x6003xxxx.
  EXPECT_EQ(members, expected);

  // SortIndex can only be written; Selected only read.
  Variant value;
  // Any failure counts here, since the test only needs the read of this property to be refused.
  EXPECT_NE(S_OK, Get(grid.get(), kSortIndex, value).hr);
  Variant one(1L);
  EXPECT_NE(S_OK, Put(grid.get(), kSelected, one).hr);

  ComRef<ITypeLib> library;
  UINT index = 0;
  ASSERT_EQ(S_OK, info->GetContainingTypeLib(library.put(), &index));
  ComRef<ITypeInfo> events;
  ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(DIID___DataList, events.put()));
  const std::pair<const wchar_t*, std::vector<VARTYPE>> expectedEvents[] = {
      {L"KeyDown", {VT_I2, VT_I2}},
      {L"KeyPress", {VT_I2}},
      {L"KeyUp", {VT_I2, VT_I2}},
      {L"MouseDown", {VT_I2, VT_I2, VT_R4, VT_R4}},
      {L"MouseMove", {VT_I2, VT_I2, VT_R4, VT_R4}},
      {L"MouseUp", {VT_I2, VT_I2, VT_R4, VT_R4}},
      {L"HeaderClick", {VT_I4}},
      {L"SelectItem", {VT_I4}}};
  ASSERT_EQ(S_OK, events->GetTypeAttr(&attr));
  ASSERT_EQ(attr->cFuncs, 8);
  events->ReleaseTypeAttr(attr);
  for (UINT i = 0; i < 8; ++i) {
    FUNCDESC* desc = nullptr;
    ASSERT_EQ(S_OK, events->GetFuncDesc(i, &desc));
    EXPECT_EQ(desc->memid, static_cast<MEMBERID>(i + 1));
    BSTR name = nullptr;
    events->GetDocumentation(desc->memid, &name, nullptr, nullptr, nullptr);
    EXPECT_STREQ(name, expectedEvents[i].first);
    SysFreeString(name);
    ASSERT_EQ(desc->cParams, static_cast<SHORT>(expectedEvents[i].second.size()));
    for (SHORT p = 0; p < desc->cParams; ++p) {
      const TYPEDESC& type = desc->lprgelemdescParam[p].tdesc;
      // Every event parameter is a pointer, so a handler can change the value; the pointed-to type
      // is what the expected list gives.
      ASSERT_EQ(type.vt, VT_PTR) << i << " " << p;  // by reference
      EXPECT_EQ(type.lptdesc->vt, expectedEvents[i].second[p]) << i << " " << p;
    }
    events->ReleaseFuncDesc(desc);
  }
}

// Sets every saved property away from its default, saves into an OrderedBag, loads a second grid
// from that bag and reads the values back.
TEST_F(DataListObjectTest, SavedPropertiesRoundTripInTheirOrderAndLoadingClearsTheSelection) {
  ComRef<IDispatch> grid = NewGrid();
  ComRef<IPersistPropertyBag> persist;
  grid->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
  ASSERT_EQ(S_OK, persist->InitNew());
  const std::pair<DISPID, long> colours[] = {{kBackColor, 0x102030},
                                             {kForeColor, 0x405060},
                                             {kBackColor1, 0x708090},
                                             {kForeColor1, 0x0A0B0C},
                                             {kLineColor, 0x00FF00}};
  for (auto [id, colour] : colours) {
    Variant v(colour);
    ASSERT_EQ(S_OK, Put(grid.get(), id, v).hr);
  }
  Variant hide(false);
  ASSERT_EQ(S_OK, Put(grid.get(), kShowHeader, hide).hr);
  Variant useGrid(true);
  // These three ids have no named constants in the shared test header, so the raw dispatch ids
  // from the expected member list are used.
  DISPID useGridColor = 0x68030008, backBitmap = 0x68030009, enabled = 0x68030006;
  ASSERT_EQ(S_OK, Put(grid.get(), useGridColor, useGrid).hr);
  for (DISPID picture : {backBitmap, kSkin}) {
    ComRef<IPicture> bitmap = FilledPicture(80, 22, RGB(1, 2, 3));
    VARIANT v;
    V_VT(&v) = VT_DISPATCH;
    // QueryInterface adds a reference that VariantClear releases once the grid has taken the
    // picture.
    bitmap->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v)));
    ASSERT_EQ(S_OK, Invoke(grid.get(), picture, DISPATCH_PROPERTYPUTREF, &v, 1, nullptr).hr);
    VariantClear(&v);
  }
  OrderedBag bag;
  // fSaveAllProperties is TRUE, so Enabled and Font are written too even though the test never set
  // them.
  ASSERT_EQ(S_OK, persist->Save(&bag, TRUE, TRUE));
  // Records, Selected and SortIndex are absent from the keys; only these eleven are persisted, in
  // this order.
  EXPECT_EQ(bag.Keys(),
            (std::vector<std::wstring>{L"BackColor", L"ForeColor", L"BackColor1", L"ForeColor1", L"BackBitmap",
                                       L"UseGridColor", L"LineColor", L"Enabled", L"Font", L"Skin", L"ShowHeader"}));

  ComRef<IDispatch> copy = NewGrid();
  ComRef<IPersistPropertyBag> loader;
  copy->QueryInterface(IID_IPersistPropertyBag, loader.put_void());
  ASSERT_EQ(S_OK, loader->Load(&bag, nullptr));
  for (auto [id, colour] : colours) {
    Variant v;
    Get(copy.get(), id, v);
    EXPECT_EQ(v.lVal, colour) << std::hex << id;
  }
  Variant shown, grid2, selected, on;
  Get(copy.get(), kShowHeader, shown);
  EXPECT_EQ(shown.boolVal, VARIANT_FALSE);
  Get(copy.get(), useGridColor, grid2);
  EXPECT_EQ(grid2.boolVal, VARIANT_TRUE);
  Get(copy.get(), enabled, on);
  EXPECT_EQ(on.boolVal, VARIANT_TRUE);
  Get(copy.get(), kSelected, selected);
  // Selected is not saved, and a freshly loaded grid reports -1, meaning no row is selected.
  EXPECT_EQ(selected.lVal, -1);
}

class DataListLeakTest : public DataListTest {};

TEST_F(DataListLeakTest, TenThousandPaintsLeaveNoGdiOrUserObjectsBehind) {
  SetUpHeader();
  ShowIssues(150);
  ASSERT_EQ(SelectedBy(2), 2);
  const UINT redraw = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW;
  // The first full paint creates the objects a grid keeps for its lifetime, so the baseline is
  // taken after it.
  RedrawWindow(GridWindow(), nullptr, nullptr, redraw);  // what the first paint makes once
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < 10000; ++i) RedrawWindow(GridWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  for (int i = 0; i < 300; ++i) {
    // Each round repaints the rows, and SortIndex cycles through 0 to 3 so every header cell is
    // redrawn in each of its states.
    ASSERT_EQ(S_OK, Call(kRefresh).hr);  // the rows drawn again, the selected one too
    PutLong(kSortIndex, i % 4);          // header cells drawn in another state
  }
  EXPECT_EQ(GuiObjectCount::Now().gdi, before.gdi);
  EXPECT_EQ(GuiObjectCount::Now().user, before.user);
}

TEST_F(DataListLeakTest, AHundredGridsLeaveNoGdiOrUserObjectsBehind) {
  SetUpHeader();
  ShowIssues(20);  // what the first grid makes once (fonts of the text drawn, the bars' shared skins)
  ASSERT_EQ(SelectedBy(2), 2);
  // Destroying the form destroys the grid, so the count taken next is the baseline with no grid
  // alive.
  form_.reset();
  const GuiObjectCount empty = GuiObjectCount::Now();
  for (int i = 0; i < 100; ++i) {
    MakeForm();
    SetUpHeader();
    ShowIssues(20);
    ASSERT_EQ(SelectedBy(2), 2);
    form_.reset();
  }
  EXPECT_EQ(GuiObjectCount::Now().gdi, empty.gdi);
  EXPECT_EQ(GuiObjectCount::Now().user, empty.user);
}

// Every member called with the extremes of its argument types, on a grid that shows rows.
TEST_F(DataListLeakTest, EveryMemberTakesExtremeArgumentsWithoutHarm) {
  SetUpHeader();
  ShowIssues(150);
  ComRef<ITypeInfo> info;
  ASSERT_EQ(S_OK, Grid()->GetTypeInfo(0, 0, info.put()));
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
  const UINT functions = attr->cFuncs;
  info->ReleaseTypeAttr(attr);
  // The values straddle the edges of the grid's ranges: negative indexes, the four header cells,
  // the SHORT limit 32767 and the width 40000 that UpdateHeader rejects.
  const long extremes[] = {LONG_MIN, -2, -1, 0, 1, 3, 4, 32767, 40000, LONG_MAX};
  for (UINT f = 0; f < functions; ++f) {
    FUNCDESC* desc = nullptr;
    info->GetFuncDesc(f, &desc);
    const MEMBERID id = desc->memid;
    const INVOKEKIND kind = desc->invkind;
    std::vector<VARTYPE> types;
    for (SHORT p = 0; p < desc->cParams; ++p) types.push_back(desc->lprgelemdescParam[p].tdesc.vt);
    info->ReleaseFuncDesc(desc);
    if (id < 0x60000000 || kind == INVOKE_PROPERTYGET) continue;  // IDispatch's own, and reads
    for (long extreme : extremes) {
      std::vector<Variant> args(types.size());
      for (size_t p = 0; p < types.size(); ++p) {
        // IDispatch::Invoke takes its arguments in reverse order, so parameter 0 fills the last
        // slot; for UpdateHeader's five parameters the index lands in args[4].
        Variant& arg = args[types.size() - 1 - p];  // last first
        if (types[p] == VT_BSTR) {
          // Negative extremes pass an empty caption; the others pass a long caption.
          arg.vt = VT_BSTR, arg.bstrVal = SysAllocString(extreme < 0 ? L"" : L"很长的列标题很长的列标题很长的列标题");
        } else if (types[p] == VT_PTR || types[p] == VT_DISPATCH || types[p] == VT_USERDEFINED) {
          // Object, pointer and user-defined parameters all receive a null IDispatch.
          arg.vt = VT_DISPATCH, arg.pdispVal = nullptr;
        } else if (types[p] == VT_BOOL) {
          // The remainder is nonzero for odd values, including negative ones (-1 % 2 is -1), so
          // -1, 1 and 3 give true while LONG_MIN, 0 and 4 give false.
          arg.vt = VT_BOOL, arg.boolVal = extreme % 2 ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (types[p] == VT_I2) {
          // The cast wraps: 40000 becomes -25536, LONG_MAX becomes -1, and LONG_MIN becomes 0.
          arg.vt = VT_I2, arg.iVal = static_cast<SHORT>(extreme);
        } else {
          arg.vt = VT_I4, arg.lVal = extreme;
        }
      }
      const WORD flags = kind == INVOKE_FUNC          ? DISPATCH_METHOD
                         : kind == INVOKE_PROPERTYPUT ? DISPATCH_PROPERTYPUT
                                                      : DISPATCH_PROPERTYPUTREF;
      Variant result;
      // The result code is ignored on purpose; the test passes when no call crashes the grid and
      // row selection still works afterwards.
      Invoke(Grid(), id, flags, args.empty() ? nullptr : args.data(), static_cast<UINT>(args.size()), &result);
    }
  }
  SetUpHeader();
  ShowIssues(150);
  EXPECT_EQ(SelectedBy(2), 2);  // the grid still works
}

}  // namespace
}  // namespace albrix::test
