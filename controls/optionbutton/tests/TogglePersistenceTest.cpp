// What the option button and the check box keep in a host's property bag: a new control
// writes only the values that differ from their defaults, in its own order; a bag with
// every key loads each of them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropertyBag.h"
#include "TestPictures.h"
#include "ToggleCases.h"

namespace albrix::test {
namespace {

// The keys in the order the control writes them.
std::vector<std::wstring> WriteOrder(const PropertyBag& bag) {
  std::vector<std::wstring> order;
  // PropertyBag reports names in the order they were first written.
  for (std::size_t i = 0; i < bag.Count(); ++i) order.push_back(bag.NameAt(i));
  return order;
}

ComRef<PropertyBag> Saved(IUnknown* control) {
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  ComRef<IPersistPropertyBag> persist;
  control->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
  // fClearDirty TRUE and fSaveAllProperties FALSE, so the control writes only what differs from
  // its defaults.
  EXPECT_EQ(S_OK, persist->Save(bag.get(), TRUE, FALSE));
  return bag;
}

// The VARIANT is taken by value and cleared after writing. This frees the BSTR or interface
// reference each helper below put into it.
void Write(IPropertyBag* bag, const wchar_t* name, VARIANT value) {
  bag->Write(name, &value);
  VariantClear(&value);
}
VARIANT Long(long value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}
VARIANT Bool(bool value) {
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}
VARIANT Text(const wchar_t* text) {
  VARIANT v;
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocString(text);
  return v;
}
VARIANT Object(IUnknown* object) {
  VARIANT v;
  V_VT(&v) = VT_DISPATCH;
  // The reference from QueryInterface is the one the VARIANT holds; Write's VariantClear releases
  // it.
  object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v)));
  return v;
}

ComRef<IFontDisp> BoldFont() {
  FONTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.lpstrName = const_cast<LPOLESTR>(L"黑体");
  // CY counts ten-thousandths, so 120000 is a 12-point size.
  desc.cySize.Lo = 120000;
  desc.sWeight = FW_BOLD;
  desc.sCharset = GB2312_CHARSET;
  ComRef<IFontDisp> font;
  OleCreateFontIndirect(&desc, IID_IFontDisp, font.put_void());
  return font;
}

using TogglePersistenceTest = ToggleTest;

TEST_P(TogglePersistenceTest, ANewControlWritesNothing) {
  ASSERT_EQ(S_OK, host.Site());
  auto bag = Saved(host.Control());
  // On failure, the first written key is printed to show what differed from its default.
  EXPECT_EQ(0u, bag->Count()) << (bag->Count() ? bag->NameAt(0) : std::wstring());
}

TEST(OptionGroupMarkTest, OnlyAButtonLoadedFromSavedPropertiesCarriesTheGroupMark) {
  OleApartment ole;
  for (const bool loaded : {false, true}) {
    ToggleHost host{kOption};
    auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    TestContainer::Options options;
    options.saved = loaded ? bag.get() : nullptr;  // an empty bag: every value its default
    ASSERT_EQ(S_OK, host.Site(options));
    // Only a button loaded from saved properties carries this window property, with this value; a
    // new one has none (0).
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(GetPropW(host.Window(), L"VelmoOption")), loaded ? 20030406u : 0u)
        << (loaded ? "loaded" : "new");
  }
}

// Every key a control keeps, in its write order, with a value that is not the default.
struct Saving {
  const ToggleCase* control;
  std::vector<std::wstring> order;
};

// The two controls write their keys in different orders. Only the option button writes ID, and
// only the check box writes Tristate.
const Saving kSavings[] = {
    {&kOption,
     {L"AccessKey", L"BackColor", L"Enabled", L"Font", L"BackStyle", L"MaskColor", L"Alignment", L"Caption",
      L"DisabledTextColor", L"TextColor", L"ID", L"SingleLine", L"UseMaskColor", L"Value", L"MousePointer",
      L"MouseIcon", L"Uniform", L"ShowFocusRect", L"Skin", L"Theme"}},
    {&kCheck,
     {L"AccessKey", L"BackColor", L"Enabled", L"Font", L"BackStyle", L"Caption", L"Alignment", L"SingleLine",
      L"Value", L"TextColor", L"DisabledTextColor", L"MaskColor", L"UseMaskColor", L"ShowFocusRect", L"Tristate",
      L"Uniform", L"Skin", L"MousePointer", L"MouseIcon", L"Theme"}},
};

void PrintTo(const Saving& saving, std::ostream* out) { *out << saving.control->name; }

class ToggleBagTest : public ::testing::TestWithParam<Saving> {
 protected:
  const ToggleCase& Control() const { return *GetParam().control; }
  // A bag in which every key the control reads has a value that is not its default.
  ComRef<PropertyBag> FullBag() {
    auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
    // The option button's Value is written as a Boolean; the check box's as 2, the grayed state.
    const bool option = &Control() == &kOption;
    // Walking the expected order writes only keys this control has; each key matches exactly one
    // branch.
    for (const auto& key : GetParam().order) {
      if (key == L"AccessKey") Write(bag.get(), L"AccessKey", Text(L"q"));
      if (key == L"BackColor") Write(bag.get(), L"BackColor", Long(0x123456));
      if (key == L"Enabled") Write(bag.get(), L"Enabled", Bool(false));
      if (key == L"Font") Write(bag.get(), L"Font", Object(font.get()));
      if (key == L"BackStyle") Write(bag.get(), L"BackStyle", Long(1));
      if (key == L"MaskColor") Write(bag.get(), L"MaskColor", Long(0x00FF00));
      if (key == L"Alignment") Write(bag.get(), L"Alignment", Long(1));
      if (key == L"Caption") Write(bag.get(), L"Caption", Text(L"选&q"));
      if (key == L"DisabledTextColor") Write(bag.get(), L"DisabledTextColor", Long(0x0000FF));
      if (key == L"TextColor") Write(bag.get(), L"TextColor", Long(0xFF0000));
      if (key == L"ID") Write(bag.get(), L"ID", Bool(true));
      if (key == L"SingleLine") Write(bag.get(), L"SingleLine", Bool(true));
      // The negation of the control's own default, since that default differs between the two
      // controls.
      if (key == L"UseMaskColor") Write(bag.get(), L"UseMaskColor", Bool(!Control().useMaskColor));
      if (key == L"Value") Write(bag.get(), L"Value", option ? Bool(true) : Long(2));
      if (key == L"MousePointer") Write(bag.get(), L"MousePointer", Long(2));
      if (key == L"MouseIcon") Write(bag.get(), L"MouseIcon", Object(IconPicture().get()));
      if (key == L"Uniform") Write(bag.get(), L"Uniform", Bool(false));
      if (key == L"ShowFocusRect") Write(bag.get(), L"ShowFocusRect", Bool(false));
      if (key == L"Tristate") Write(bag.get(), L"Tristate", Bool(true));
      // The skin is a one-colour strip of the control's cell count, so it is a picture the control
      // accepts.
      if (key == L"Skin") Write(bag.get(), L"Skin", Object(BitmapPicture(13 * Control().cells, 13, RGB(9, 9, 9)).get()));
      if (key == L"Theme") Write(bag.get(), L"Theme", Bool(true));
    }
    return bag;
  }
  // Members are built in declaration order, so COM is initialised before the host and the font are
  // made.
  OleApartment ole;
  ToggleHost host{Control()};
  // FullBag stores this font under "Font"; the test later reads it back as bold.
  ComRef<IFontDisp> font = BoldFont();
};

TEST_P(ToggleBagTest, EveryKeyIsReadAndWrittenBackInTheControlsOrder) {
  auto bag = FullBag();
  TestContainer::Options options;
  options.saved = bag.get();
  ASSERT_EQ(S_OK, host.Site(options));
  const ToggleIds& ids = Control().ids;
  EXPECT_EQ(0x123456, host.GetLong(ids.backColor));
  EXPECT_FALSE(host.GetBool(kEnabled));
  EXPECT_EQ(1, host.GetLong(ids.backStyle));
  EXPECT_EQ(0x00FF00, host.GetLong(ids.maskColor));
  EXPECT_EQ(1, host.GetLong(ids.alignment));
  EXPECT_EQ(L"选&q", host.GetText(ids.caption));
  EXPECT_EQ(0x0000FF, host.GetLong(ids.disabledTextColor));
  EXPECT_EQ(0xFF0000, host.GetLong(ids.textColor));
  EXPECT_TRUE(host.GetBool(ids.singleLine));
  EXPECT_EQ(!Control().useMaskColor, host.GetBool(ids.useMaskColor));
  EXPECT_EQ(2, host.GetLong(ids.mousePointer));
  EXPECT_FALSE(host.GetBool(ids.uniform));
  EXPECT_FALSE(host.GetBool(ids.showFocusRect));
  EXPECT_TRUE(host.GetBool(ids.theme));
  // Non-zero covers both saved values: true for the option button, 2 for the check box.
  EXPECT_NE(0, host.GetLong(ids.value));
  Variant icon;
  ASSERT_EQ(S_OK, Get(host.Control(), ids.mouseIcon, icon).hr);
  EXPECT_EQ(VT_DISPATCH, icon.vt);
  EXPECT_EQ(PictureHandle(IconPicture().get()), PictureHandle(icon.pdispVal));
  // The saved access key reaches the container.
  CONTROLINFO info{};
  info.cb = sizeof info;
  auto oleControl = ComRef<IDispatch>(host.Control()).As<IOleControl>(IID_IOleControl);
  ASSERT_EQ(S_OK, oleControl->GetControlInfo(&info));
  // The access key "q" gives the container exactly one accelerator.
  ASSERT_EQ(1, info.cAccel);
  // The saved font is the control's font.
  Variant savedFont;
  ASSERT_EQ(S_OK, Get(host.Control(), ids.font, savedFont).hr);
  ComRef<IFont> kept;
  savedFont.pdispVal->QueryInterface(IID_IFont, kept.put_void());
  BOOL bold = FALSE;
  kept->get_Bold(&bold);
  EXPECT_TRUE(bold);

  if (&Control() == &kOption) {
    // "ID" is written but never read back: a host sets it at run time.
    EXPECT_FALSE(host.GetBool(kOptionId));
    // Setting ID at run time makes it differ from its default, so it takes its place in the
    // written order.
    EXPECT_EQ(S_OK, host.PutBool(kOptionId, true).hr);
  }
  auto written = Saved(host.Control());
  // Every key is written back, in exactly the order of the table.
  EXPECT_EQ(GetParam().order, WriteOrder(*written.get()));
}

TEST_P(ToggleBagTest, WithoutSavedValuesTheDefaultsHold) {
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  TestContainer::Options options;
  options.saved = bag.get();
  ASSERT_EQ(S_OK, host.Site(options));
  const ToggleIds& ids = Control().ids;
  // The expected defaults come from the control's own case, as they differ between the two
  // controls.
  EXPECT_EQ(long(Control().backColor), host.GetLong(ids.backColor));
  EXPECT_TRUE(host.GetBool(kEnabled));
  EXPECT_EQ(long(Control().maskColor), host.GetLong(ids.maskColor));
  EXPECT_EQ(long(Control().disabledTextColor), host.GetLong(ids.disabledTextColor));
  EXPECT_EQ(Control().useMaskColor, host.GetBool(ids.useMaskColor));
  EXPECT_EQ(L"Control1", host.GetText(ids.caption));  // the host's name for it
  EXPECT_TRUE(host.GetBool(ids.uniform));
  EXPECT_TRUE(host.GetBool(ids.showFocusRect));
  EXPECT_EQ(0, host.GetLong(ids.value));
  // Loading from an empty bag leaves nothing that differs from a default, so saving writes no key.
  EXPECT_EQ(0u, Saved(host.Control())->Count());
}

INSTANTIATE_TEST_SUITE_P(Controls, ToggleBagTest, ::testing::ValuesIn(kSavings),
                         [](const ::testing::TestParamInfo<Saving>& info) { return std::string(info.param.control->name); });
INSTANTIATE_TEST_SUITE_P(Controls, TogglePersistenceTest, ::testing::Values(kOption, kCheck), CaseName);

}  // namespace
}  // namespace albrix::test
