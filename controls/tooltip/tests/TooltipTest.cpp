// The tooltip control through its dispatch interface: type library, properties, errors,
// persistence and its design size.
#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "GuiObjectCount.h"
#include "OleApartment.h"
#include "PropertyBag.h"
#include "TestContainer.h"
#include "TestPictures.h"
#include "TooltipInterfaces.h"

namespace albrix::test {
namespace {

// Dispatch ids of the members these tests call directly; each must equal the id listed for the
// same name in kMembers, which the type-library test checks against the library itself.
constexpr DISPID kTransparence = 0x68030017, kShape = 0x68030016, kNewLineSymbol = 0x68030015,
                 kMargin = 0x68030013, kCaptionFont = 0x68030012, kBackColor = 0x6803000E, kIcon = 0x6803000B,
                 kSkin = 0x68030007, kToolBoxHeight = 0x68030004, kToolBoxWidth = 0x68030003,
                 kCaptionStroke = 0x68030001;
// The scodes a caller sees for the control's errors 2048 and 2049: the error number sits in the
// low word, so 0x0800 is 2048 and 0x0801 is 2049.
constexpr SCODE kError2048 = SCODE(0x800A0800), kError2049 = SCODE(0x800A0801);

struct Member {
  const wchar_t* name;
  DISPID id;
};

// The members in type-library order.
const Member kMembers[] = {
    {L"Transparence", 0x68030017}, {L"Shape", 0x68030016},          {L"NewLineSymbol", 0x68030015},
    {L"CaptionSymbol", 0x68030014}, {L"Margin", 0x68030013},        {L"CaptionFont", 0x68030012},
    {L"CaptionColor", 0x68030011},  {L"Indent", 0x68030010},        {L"Font", -512},
    {L"BorderStyle", 0x6803000F},   {L"BackColor", 0x6803000E},     {L"BorderColor", 0x6803000D},
    {L"TextColor", 0x6803000C},     {L"Icon", 0x6803000B},          {L"IconPosition", 0x6803000A},
    {L"ToolBoxX", 0x68030009},      {L"ToolBoxY", 0x68030008},      {L"Skin", 0x68030007},
    {L"SkinPlan", 0x68030006},      {L"TextAlignment", 0x68030005}, {L"ToolBoxHeight", 0x68030004},
    {L"ToolBoxWidth", 0x68030003},  {L"SetTooltip", 0x6003001A},    {L"UnTooltips", 0x6003001B},
    {L"StrokeColor", 0x68030002},   {L"CaptionStroke", 0x68030001}, {L"IconMaskColor", 0x68030000}};

// Gives an empty string when GetDocumentation leaves the name null; SysFreeString does nothing for
// a null BSTR, so the free holds on both paths.
std::wstring NameOf(ITypeInfo* info, MEMBERID id) {
  BSTR name = nullptr;
  info->GetDocumentation(id, &name, nullptr, nullptr, nullptr);
  std::wstring text(name ? name : L"");
  SysFreeString(name);
  return text;
}

// Each test gets a newly created control that is not yet sited, and calls Site itself so it can
// choose container options; fields are destroyed in reverse order, so control, container and
// library all go before ole, which is declared first.
class TooltipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = library.Create(CLSID_vmTooltip);
    // A fatal assertion in SetUp stops the test before its body when the library cannot create the
    // class.
    ASSERT_TRUE(control);
  }
  void Site(TestContainer::Options options = {}) { ASSERT_EQ(S_OK, container.Site(control.get(), options)); }
  // The dispatch interface the container holds for the sited control, so it is only usable after
  // Site.
  IDispatch* Tip() { return container.Control(); }
  // Reads a property whatever its variant type and converts it in place to VT_I4, so a
  // VARIANT_BOOL false reads as 0 and a color as its long value; a failed conversion is not
  // checked.
  long GetLong(DISPID id) {
    Variant value;
    Get(Tip(), id, value);
    VariantChangeType(&value, &value, 0, VT_I4);
    return value.lVal;
  }
  CallResult PutLong(DISPID id, long value) {
    Variant v(value);
    return Put(Tip(), id, v);
  }
  // Saves with clearDirty and saveAll both TRUE into a new in-memory bag, which the caller
  // inspects or hands to a second control to load.
  ComRef<PropertyBag> Saved() {
    ComRef<IPersistPropertyBag> persist;
    control->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
    auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    EXPECT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
    return bag;
  }

  OleApartment ole;
  ControlLibraryFile library{L"VelmoTooltip.ocx"};
  TestContainer container;
  ComRef<IUnknown> control;
};

TEST_F(TooltipTest, TheTypeLibraryReadsBackTheMemberTable) {
  ComRef<ITypeLib> typeLib;
  ASSERT_EQ(S_OK, LoadTypeLibEx(L"VelmoTooltip.ocx", REGKIND_NONE, typeLib.put()));
  ComRef<ITypeInfo> dual;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(IID__vmTooltip, dual.put()));
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(S_OK, dual->GetTypeAttr(&attr));
  std::vector<Member> seen;
  std::vector<std::wstring> names;
  // Walks every function of the dual interface's type info and keeps one entry per member, in the
  // order the library lists them.
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* desc = nullptr;
    ASSERT_EQ(S_OK, dual->GetFuncDesc(i, &desc));
    // Masking the low 17 bits groups the ids 0x60000000 to 0x6001FFFF; SetTooltip's 0x6003001A
    // keeps 0x60020000 and so counts as the control's own member.
    const bool inherited = (desc->memid & 0xFFFE0000) == 0x60000000;  // IUnknown and IDispatch
    // A property's get and put come as consecutive functions with the same id, so a run of equal
    // ids is recorded once; the getter and putter of Transparence both carry 0x68030017 and make
    // one entry.
    if (!inherited && (seen.empty() || seen.back().id != desc->memid)) {
      names.push_back(NameOf(dual.get(), desc->memid));
      seen.push_back({nullptr, desc->memid});
    }
    // SetTooltip must take one by-reference long named lThreadID and return a Boolean; here the
    // return value is the function's own type rather than a parameter, which is why cParams is 1
    // while GetNames gives two names, the method's and the parameter's.
    if (desc->memid == 0x6003001A) {
      ASSERT_EQ(1, desc->cParams);
      EXPECT_EQ(VT_PTR, desc->lprgelemdescParam[0].tdesc.vt);
      EXPECT_EQ(VT_I4, desc->lprgelemdescParam[0].tdesc.lptdesc->vt);
      EXPECT_EQ(VT_BOOL, desc->elemdescFunc.tdesc.vt);
      BSTR params[2] = {};
      UINT got = 0;
      dual->GetNames(desc->memid, params, 2, &got);
      ASSERT_EQ(2u, got);
      EXPECT_STREQ(L"lThreadID", params[1]);
      SysFreeString(params[0]);
      SysFreeString(params[1]);
    }
    dual->ReleaseFuncDesc(desc);
  }
  dual->ReleaseTypeAttr(attr);
  // kMembers has 27 entries, the 25 properties plus SetTooltip and UnTooltips; names and ids must
  // match one for one, in order.
  ASSERT_EQ(std::size(kMembers), seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(kMembers[i].name, names[i]);
    EXPECT_EQ(kMembers[i].id, seen[i].id) << names[i];
  }

  // The event interface must declare no events at all.
  ComRef<ITypeInfo> events;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(DIID___vmTooltip, events.put()));
  ASSERT_EQ(S_OK, events->GetTypeAttr(&attr));
  EXPECT_EQ(0, attr->cFuncs);
  events->ReleaseTypeAttr(attr);

  struct Enumeration {
    const wchar_t* name;
    UINT count;
    const wchar_t* last;
    long lastValue;
  };
  // For each enumeration, how many constants it has and the name and value of its last one; the
  // last value is not always the count minus one, as the NoShow constants are 99.
  const Enumeration enums[] = {{L"vmTTShapeConst", 8, L"ComicThought", 7},
                               {L"vmTTBorderStyleConst", 5, L"BorderStyleBevelConvex", 4},
                               {L"vmTTIconPositionConst", 10, L"IconPosNoShow", 99},
                               {L"vmTTSkinPlanConst", 12, L"SkinPlanNoShow", 99},
                               {L"vmTTAlignmentConst", 3, L"RightJustify", 2}};
  for (const Enumeration& e : enums) {
    ComRef<ITypeInfo> info;
    MEMBERID id = 0;
    // pcFound is in and out: 1 asks FindName for at most one match.
    USHORT found = 1;
    // FindName takes a writable name buffer, so the constant's name is copied into a string first.
    std::wstring name = e.name;
    ASSERT_EQ(S_OK, typeLib->FindName(name.data(), 0, info.put(), &id, &found)) << e.name;
    ASSERT_EQ(S_OK, info->GetTypeAttr(&attr));
    EXPECT_EQ(TKIND_ENUM, attr->typekind) << e.name;
    EXPECT_EQ(e.count, attr->cVars) << e.name;
    VARDESC* var = nullptr;
    // cVars - 1 is the last constant in declaration order.
    ASSERT_EQ(S_OK, info->GetVarDesc(attr->cVars - 1, &var));
    EXPECT_EQ(e.last, NameOf(info.get(), var->memid));
    EXPECT_EQ(e.lastValue, V_I4(var->lpvarValue));
    info->ReleaseVarDesc(var);
    info->ReleaseTypeAttr(attr);
  }
}

TEST_F(TooltipTest, ANewTooltipSavesTheTwentyFiveKeysWithTheirDefaults) {
  Site();
  ComRef<PropertyBag> bag = Saved();
  // One key per property: the 27 type-library members less the two methods give 25.
  EXPECT_EQ(25u, bag->Count());
  struct Key {
    const wchar_t* name;
    long value;
  };
  const Key longs[] = {{L"BorderStyle", 1},     {L"BackColor", 0xFFFFFF},   {L"BorderColor", 0xEA9445},
                       {L"TextColor", 0},       {L"IconPosition", 8},       {L"ToolBoxX", -1},
                       {L"ToolBoxY", -1},       {L"SkinPlan", 6},           {L"TextAlignment", 0},
                       {L"ToolBoxHeight", 0},   {L"ToolBoxWidth", 200},     {L"Shape", 3},
                       {L"Margin", 8},          {L"CaptionColor", 0xFFFFFF}, {L"Indent", 0},
                       {L"Transparence", 25},   {L"StrokeColor", 0xEA9445}, {L"IconMaskColor", 0xFFFFFF}};
  // Every numeric key must be present; its value is copied and converted to VT_I4 because the bag
  // may hold a color or number as another integer type.
  for (const Key& key : longs) {
    ASSERT_TRUE(bag->Find(key.name)) << key.name;
    Variant v;
    // VariantCopy takes a non-const source, hence the cast; working on a copy keeps the in-place
    // conversion off the bag's own variant.
    VariantCopy(&v, const_cast<VARIANT*>(bag->Find(key.name)));
    VariantChangeType(&v, &v, 0, VT_I4);
    EXPECT_EQ(key.value, v.lVal) << key.name;
  }
  EXPECT_STREQ(L"|", V_BSTR(bag->Find(L"NewLineSymbol")));
  EXPECT_STREQ(L"$", V_BSTR(bag->Find(L"CaptionSymbol")));
  EXPECT_EQ(VARIANT_TRUE, V_BOOL(bag->Find(L"CaptionStroke")));
  // Fonts and pictures are only checked for presence; their content is not compared.
  for (const wchar_t* key : {L"Font", L"CaptionFont", L"Icon", L"Skin"}) EXPECT_TRUE(bag->Find(key)) << key;
}

TEST_F(TooltipTest, PicturesAndFontsStartAsTheLibrarysAndTheAmbientFontInBold) {
  Site();
  Variant icon, skin, captionFont, font;
  Get(Tip(), kIcon, icon);
  Get(Tip(), kSkin, skin);
  ComRef<IPicture> iconPicture, skinPicture;
  ASSERT_EQ(VT_DISPATCH, icon.vt);
  icon.pdispVal->QueryInterface(IID_IPicture, iconPicture.put_void());
  skin.pdispVal->QueryInterface(IID_IPicture, skinPicture.put_void());
  // The library's default icon must read through GDI as a 20 by 20 bitmap and its default skin as
  // 10 by 5.
  BITMAP bitmap{};
  GetObjectA(PictureHandle(iconPicture.get()), sizeof bitmap, &bitmap);
  EXPECT_EQ(20, bitmap.bmWidth);
  EXPECT_EQ(20, bitmap.bmHeight);
  GetObjectA(PictureHandle(skinPicture.get()), sizeof bitmap, &bitmap);
  EXPECT_EQ(10, bitmap.bmWidth);
  EXPECT_EQ(5, bitmap.bmHeight);

  Get(Tip(), kCaptionFont, captionFont);
  Get(Tip(), -512, font);
  // Font and CaptionFont must be separate copies of the ambient font: only the caption copy is
  // bold, so the two objects differ and the plain one stays not bold.
  ComRef<IFont> bold, plain;
  captionFont.pdispVal->QueryInterface(IID_IFont, bold.put_void());
  font.pdispVal->QueryInterface(IID_IFont, plain.put_void());
  BOOL isBold = FALSE, plainBold = TRUE;
  bold->get_Bold(&isBold);
  plain->get_Bold(&plainBold);
  EXPECT_TRUE(isBold);
  EXPECT_FALSE(plainBold);
  EXPECT_NE(bold.get(), plain.get());
}

TEST_F(TooltipTest, PropertiesSurviveABagAndBagValuesAreKeptUnchecked) {
  Site();
  PutLong(kShape, 6);
  PutLong(kBackColor, RGB(1, 2, 3));
  Variant symbol(L"##");
  Put(Tip(), kNewLineSymbol, symbol);
  Variant off(false);
  Put(Tip(), kCaptionStroke, off);
  ComRef<PropertyBag> bag = Saved();
  // Values written straight into the saved bag pass no setter, so no range check: 150 is above the
  // 100 Transparence allows and -3 below the 0 Margin allows.
  Variant tooMuch(150L), below(-3L);
  bag->Write(L"Transparence", &tooMuch);
  bag->Write(L"Margin", &below);

  // The first control is unsited and replaced, and the new one is sited with the bag so that it
  // loads from it instead of starting fresh.
  container.Unsite();
  control = library.Create(CLSID_vmTooltip);
  TestContainer::Options options;
  options.saved = bag.get();
  Site(options);
  EXPECT_EQ(6, GetLong(kShape));
  EXPECT_EQ(long(RGB(1, 2, 3)), GetLong(kBackColor));
  Variant readSymbol;
  Get(Tip(), kNewLineSymbol, readSymbol);
  EXPECT_EQ(L"##", readSymbol.Text());
  EXPECT_EQ(0, GetLong(kCaptionStroke));
  // Loading keeps out-of-range values exactly as stored.
  EXPECT_EQ(150, GetLong(kTransparence));
  EXPECT_EQ(-3, GetLong(kMargin));
}

struct RangeCase {
  DISPID id;
  long value;
};

class RangeTest : public TooltipTest, public testing::WithParamInterface<RangeCase> {};

// A refused value must come back as DISP_E_EXCEPTION carrying error 2049, the control's source and
// its message, and must leave the property as it was.
TEST_P(RangeTest, AValueOutOfRangeRaises2049AndKeepsTheOldValue) {
  Site();
  const long before = GetLong(GetParam().id);
  CallResult call = PutLong(GetParam().id, GetParam().value);
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(kError2049, call.scode);
  EXPECT_EQ(L"KorrinTooltip", call.source);
  EXPECT_EQ(L"指定的值已超出有效范围!", call.description);
  EXPECT_EQ(before, GetLong(GetParam().id));
}

// Transparence takes 0 to 100; Margin, ToolBoxHeight and ToolBoxWidth take any value from 0 up, so
// each case is one step past an edge.
INSTANTIATE_TEST_SUITE_P(Values, RangeTest,
                         testing::Values(RangeCase{kTransparence, 101}, RangeCase{kTransparence, -1},
                                         RangeCase{kMargin, -1}, RangeCase{kToolBoxHeight, -1},
                                         RangeCase{kToolBoxWidth, -5}));

TEST_F(TooltipTest, EdgesOfTheRangesAreTaken) {
  Site();
  EXPECT_EQ(S_OK, PutLong(kTransparence, 100).hr);
  EXPECT_EQ(S_OK, PutLong(kTransparence, 0).hr);
  EXPECT_EQ(S_OK, PutLong(kMargin, 0).hr);
  EXPECT_EQ(0, GetLong(kMargin));
}

TEST_F(TooltipTest, AnIconAsSkinRaises2048AndNothingBringsTheLibrarysSkinBack) {
  Site();
  Variant before;
  Get(Tip(), kSkin, before);
  // An icon picture is a picture but not a bitmap, and Skin takes only bitmaps.
  ComRef<IPictureDisp> icon = IconPicture();
  CallResult call = PutRef(Tip(), kSkin, icon.get());
  EXPECT_EQ(kError2048, call.scode);
  EXPECT_EQ(L"不支持的图片格式!", call.description);
  Variant after;
  Get(Tip(), kSkin, after);
  EXPECT_EQ(before.pdispVal, after.pdispVal);

  Variant font;
  Get(Tip(), -512, font);
  // A font's dispatch interface gives no IPicture, so it is refused too; only the failure is
  // checked.
  EXPECT_TRUE(FAILED(PutRef(Tip(), kSkin, font.pdispVal).hr)) << "a font is no picture";

  ComRef<IPictureDisp> skin = BitmapPicture(8, 4, RGB(0, 255, 0));
  EXPECT_EQ(S_OK, PutRef(Tip(), kSkin, skin.get()).hr);
  Variant mine;
  Get(Tip(), kSkin, mine);
  EXPECT_EQ(PictureHandle(skin.get()), PictureHandle(mine.pdispVal));
  // A null skin brings back the library's 10-pixel-wide skin rather than leaving none.
  EXPECT_EQ(S_OK, PutRef(Tip(), kSkin, nullptr).hr);
  Variant again;
  Get(Tip(), kSkin, again);
  BITMAP bitmap{};
  GetObjectA(PictureHandle(again.pdispVal), sizeof bitmap, &bitmap);
  EXPECT_EQ(10, bitmap.bmWidth);

  // For Icon a null picture means no icon at all, and the getter then gives a null dispatch
  // pointer.
  EXPECT_EQ(S_OK, PutRef(Tip(), kIcon, nullptr).hr);
  Variant noIcon;
  Get(Tip(), kIcon, noIcon);
  EXPECT_EQ(nullptr, noIcon.pdispVal);
}

// An automation object that answers as a picture's dispatch interface but is no picture.
class NoPicture final : public IDispatch {
 public:
  // Answers IPictureDisp but not IPicture, so the control cannot read it as a picture.
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IPictureDisp ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override { return --refs_; }  // lives on the test's stack
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Every dispatch call fails as well, so nothing can be read from the object that way either.
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  ULONG refs_ = 1;
};

TEST_F(TooltipTest, AnIconThatIsNoPictureRaises2048AndNoIconSurvivesABag) {
  Site();
  Variant before;
  Get(Tip(), kIcon, before);
  NoPicture notAPicture;
  CallResult call = PutRef(Tip(), kIcon, &notAPicture);
  EXPECT_EQ(kError2048, call.scode);
  EXPECT_EQ(L"KorrinTooltip", call.source);
  EXPECT_EQ(L"不支持的图片格式!", call.description);
  Variant after;
  Get(Tip(), kIcon, after);
  EXPECT_EQ(before.pdispVal, after.pdispVal);

  // After clearing the icon the saved bag still holds an Icon key, and a control loading it must
  // keep having no icon rather than the library's.
  ASSERT_EQ(S_OK, PutRef(Tip(), kIcon, nullptr).hr);
  ComRef<PropertyBag> bag = Saved();
  container.Unsite();
  control = library.Create(CLSID_vmTooltip);
  TestContainer::Options options;
  options.saved = bag.get();
  Site(options);
  Variant reloaded;
  Get(Tip(), kIcon, reloaded);
  EXPECT_EQ(nullptr, reloaded.pdispVal);
}

TEST_F(TooltipTest, ItsDesignSizeIsAlways32By32Pixels) {
  TestContainer::Options options;
  // Design mode with the control shown, so there is a window to measure.
  options.userMode = false;
  options.show = true;
  Site(options);
  HDC screen = GetDC(nullptr);
  // 32 pixels in HiMetric at the screen's resolution; at 96 pixels per inch MulDiv(32, 2540, 96)
  // rounds 846.67 to 847.
  const SIZEL expected{MulDiv(32, 2540, GetDeviceCaps(screen, LOGPIXELSX)), MulDiv(32, 2540, GetDeviceCaps(screen, LOGPIXELSY))};
  ReleaseDC(nullptr, screen);
  // Any requested extent, here 5000 by 3000, must be replaced by the fixed design size.
  SIZEL size{5000, 3000};
  ASSERT_EQ(S_OK, container.OleObject()->SetExtent(DVASPECT_CONTENT, &size));
  SIZEL now{};
  container.OleObject()->GetExtent(DVASPECT_CONTENT, &now);
  EXPECT_EQ(expected.cx, now.cx);
  EXPECT_EQ(expected.cy, now.cy);
  RECT r;
  GetWindowRect(container.ControlWindow(), &r);
  EXPECT_EQ(32, r.right - r.left);
  // Resizing the window itself to 90 by 70 must also end at 32 by 32.
  SetWindowPos(container.ControlWindow(), nullptr, 0, 0, 90, 70, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(container.ControlWindow(), &r);
  EXPECT_EQ(32, r.right - r.left);
  EXPECT_EQ(32, r.bottom - r.top);
}

TEST_F(TooltipTest, ItIsInvisibleAtRunTime) {
  ComRef<IOleObject> object;
  // The flag is read without siting, straight from the newly created object.
  control->QueryInterface(IID_IOleObject, object.put_void());
  DWORD status = 0;
  object->GetMiscStatus(DVASPECT_CONTENT, &status);
  EXPECT_TRUE(status & OLEMISC_INVISIBLEATRUNTIME);
}

}  // namespace
}  // namespace albrix::test

namespace albrix::test {
namespace {

// Start-up pays for no picture a tooltip has not used: created and loaded from a bag that
// saved none (as the programs load it), it makes its icon and skin only when first asked.
TEST(TooltipPictureTest, ALoadedTooltipMakesItsLibraryPicturesOnlyWhenFirstAskedForThem) {
  OleApartment ole;
  ControlLibraryFile library{L"VelmoTooltip.ocx"};
  // Creates a control with no site and loads it from an empty bag, so every key is missing and
  // each picture falls back to the library's.
  const auto loaded = [&] {
    ComRef<IUnknown> control = library.Create(CLSID_vmTooltip);
    ComRef<IPersistPropertyBag> persist;
    control->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
    auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    EXPECT_EQ(S_OK, persist->Load(bag.get(), nullptr));
    return control.As<IDispatch>(IID_IDispatch);
  };
  {
    // The library's first object pays what any object of it would.
    const ComRef<IDispatch> first = loaded();
    Variant icon;
    Get(first.get(), kIcon, icon);
  }
  // The count is taken only after a first object has made what the library makes once, so the
  // difference measures this tooltip alone.
  const GuiObjectCount before = GuiObjectCount::Now();
  const ComRef<IDispatch> tip = loaded();
  // Loading must leave the GDI object count unchanged: neither picture is made yet.
  EXPECT_EQ(before.gdi, GuiObjectCount::Now().gdi) << "no bitmap made at loading";
  for (const DISPID id : {kIcon, kSkin}) {
    Variant picture;
    ASSERT_EQ(S_OK, Get(tip.get(), id, picture).hr);
    EXPECT_EQ(VT_DISPATCH, picture.vt);
    EXPECT_TRUE(picture.pdispVal) << "the library's picture, made now";
  }
  // Asking for both pictures must make exactly two GDI objects, one bitmap each.
  EXPECT_EQ(before.gdi + 2, GuiObjectCount::Now().gdi) << "one bitmap each";
}

}  // namespace
}  // namespace albrix::test
