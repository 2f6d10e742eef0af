/*
 * Drives a progress bar through IDispatch in a test container. SetUp creates it from the library
 * file, sites it and paints the bar, background and text in distinct colours, so a pixel's colour
 * tells which part drew it. The tests cover identifiers, errors on negative counts, fill width,
 * text drawing and persistence.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "ControlLibraryFile.h"
#include "ControlPicture.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "PropertyBag.h"
#include "TestContainer.h"
#include "VelmoProcessBar.h"

namespace albrix::test {
namespace {

// Dispatch identifiers used directly with Put and Get; MembersHaveTheirFixedIdentifiers confirms
// three of them by name.
constexpr DISPID kBackColor = 0x68030000, kBarColor = 0x68030001, kForeColor = 0x68030002;
constexpr DISPID kBarText = 0x68030005, kValue = 0x6803000A, kMax = 0x6803000D;
constexpr COLORREF kBar = RGB(0, 0, 255), kBack = RGB(255, 255, 255), kText = RGB(0, 0, 0);

class ProcessBarTest : public ::testing::Test {
 protected:
  // bar comes from the container only after siting, and the colours are set through it, so Site
  // must succeed first.
  void SetUp() override {
    control = library.Create(CLSID_vmProcessBar);
    ASSERT_TRUE(control);
    ASSERT_EQ(S_OK, container.Site(control.get()));
    bar = container.Control();
    SetLong(kBarColor, long(kBar));
    SetLong(kBackColor, long(kBack));
    SetLong(kForeColor, long(kText));
  }
  // Returns the whole CallResult so tests can check hr, scode, source and description.
  CallResult SetLong(DISPID id, long value) {
    Variant v(value);
    return Put(bar, id, v);
  }
  void SetText(const wchar_t* text) {
    Variant v(text);
    ASSERT_EQ(S_OK, Put(bar, kBarText, v).hr);
  }
  // A new bar sited in place of the first, loaded from `saved`.
  void Reload(IPropertyBag* saved) {
    // The first control is unsited before its replacement is created. bar is then taken again,
    // since the old pointer belonged to the unsited control.
    container.Unsite();
    control = library.Create(CLSID_vmProcessBar);
    TestContainer::Options options;
    options.saved = saved;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    bar = container.Control();
  }
  // EXPECT, not ASSERT, because gtest's ASSERT cannot be used in a function that returns a value.
  // lVal is read whatever the VARIANT's type.
  long GetLong(DISPID id) {
    Variant v;
    EXPECT_EQ(S_OK, Get(bar, id, v).hr);
    return v.lVal;
  }

  // Declared first, so it is built before and destroyed after the library, container and control.
  OleApartment ole;
  ControlLibraryFile library{L"VelmoProcessBar.ocx"};
  TestContainer container;
  ComRef<IUnknown> control;
  IDispatch* bar = nullptr;
};

// BarText must be put-only twice over: a get through dispatch fails, and the type info has a put
// accessor for it but no get.
TEST_F(ProcessBarTest, MembersHaveTheirFixedIdentifiers) {
  struct { const wchar_t* name; DISPID id; } members[] = {{L"Max", kMax}, {L"Value", kValue}, {L"BarText", kBarText}};
  for (auto& member : members) {
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(member.name);
    EXPECT_EQ(S_OK, bar->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    EXPECT_EQ(member.id, id) << "member " << name;
  }
  // BarText is written only.
  Variant text;
  EXPECT_TRUE(FAILED(Get(bar, kBarText, text).hr));
  ComRef<ITypeInfo> info;
  ASSERT_EQ(S_OK, bar->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()));
  ComRef<ITypeInfo2> info2 = info.As<ITypeInfo2>(IID_ITypeInfo2);
  ASSERT_TRUE(info2);
  UINT index = 0;
  EXPECT_EQ(S_OK, info2->GetFuncIndexOfMemId(kBarText, INVOKE_PROPERTYPUT, &index));
  EXPECT_TRUE(FAILED(info2->GetFuncIndexOfMemId(kBarText, INVOKE_PROPERTYGET, &index)));
}

TEST_F(ProcessBarTest, KeepsMaxAndValue) {
  EXPECT_EQ(100, GetLong(kMax));
  EXPECT_EQ(0, GetLong(kValue));
  EXPECT_EQ(S_OK, SetLong(kMax, 4096).hr);
  EXPECT_EQ(S_OK, SetLong(kValue, 1024).hr);
  EXPECT_EQ(4096, GetLong(kMax));
  EXPECT_EQ(1024, GetLong(kValue));
}

// Both setters reject -1 with DISP_E_EXCEPTION and scode 0x800A017C, filled with the control's
// source and description. The defaults 100 and 0 stay.
TEST_F(ProcessBarTest, NegativeCountsRaiseErrorWithSourceAndDescription) {
  for (DISPID id : {kMax, kValue}) {
    CallResult call = SetLong(id, -1);
    EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
    EXPECT_EQ(SCODE(0x800A017C), call.scode);
    EXPECT_EQ(L"vmProcessBar", call.source);
    EXPECT_EQ(L"无效的属性值", call.description);
  }
  EXPECT_EQ(100, GetLong(kMax));
  EXPECT_EQ(0, GetLong(kValue));
}

// A 202-pixel-wide picture leaves inner pixels x = 1 to 200. 50 of 200 fills x 1 to 50, so x 51 is
// background.
TEST_F(ProcessBarTest, FillsTheShareOfValueInMax) {
  SetLong(kMax, 200);
  SetLong(kValue, 50);
  ControlPicture picture(control.get(), 202, 20);
  ASSERT_EQ(S_OK, picture.Drawn());
  EXPECT_EQ(kBar, picture.At(30, 15));     // 50 of 200 fills the first 50 of 200 inner pixels
  EXPECT_EQ(kBar, picture.At(50, 15));
  EXPECT_EQ(kBack, picture.At(51, 15));
  EXPECT_EQ(kBack, picture.At(150, 15));
}

struct FillCase {
  long max, value;
  // The inner picture starts at x = 1, so a filled bar's last pixel is never 0.
  int lastBarPixel;  // 0 when nothing is filled
};

class ProcessBarFillTest : public ProcessBarTest, public ::testing::WithParamInterface<FillCase> {};

// A 102-pixel width gives 100 inner pixels, so the last filled x equals the rounded percentage: 1
// of 8 is 12.5, which rounds to 12.
TEST_P(ProcessBarFillTest, FillsToTheRoundedPixel) {
  SetLong(kMax, GetParam().max);
  SetLong(kValue, GetParam().value);
  ControlPicture picture(control.get(), 102, 20);
  int last = 0;
  for (int x = 1; x <= 100; ++x)
    if (picture.At(x, 15) == kBar) last = x;
  EXPECT_EQ(GetParam().lastBarPixel, last);
}

// A max of 0 fills nothing even with a value; 250 of 100 stops at the full 100 pixels.
INSTANTIATE_TEST_SUITE_P(Cases, ProcessBarFillTest,
                         ::testing::Values(FillCase{0, 0, 0}, FillCase{0, 5, 0}, FillCase{100, 0, 0},
                                           FillCase{100, 100, 100}, FillCase{100, 250, 100},  // beyond Max: full
                                           FillCase{8, 1, 12},  // 12.5 pixels: ties to even
                                           FillCase{8, 3, 38}));

// Ink is the count of text-colour pixels inside the border. Value 0 over the default max 100 makes
// "#V#" and "#%#" both draw "0", so they match; three zeros give three times the count.
TEST_F(ProcessBarTest, DrawsTheTextWithPlaceholdersReplaced) {
  RECT whole{1, 1, 201, 19};
  SetLong(kValue, 0);
  SetText(L"");
  EXPECT_EQ(0, ControlPicture(control.get(), 202, 20).CountOf(kText, whole));
  SetText(L"#V#");
  int one = ControlPicture(control.get(), 202, 20).CountOf(kText, whole);
  EXPECT_GT(one, 0);
  SetText(L"#V##V##V#");  // three zeros draw three times the ink of one
  EXPECT_EQ(3 * one, ControlPicture(control.get(), 202, 20).CountOf(kText, whole));
  SetText(L"#%#");  // 0 percent: one zero again
  EXPECT_EQ(one, ControlPicture(control.get(), 202, 20).CountOf(kText, whole));
}

// 100 of the default max 100 fills the whole bar, so all text lies over the fill. No pixel in the
// text colour remains, and more than 5 white pixels show the text drawn in white.
TEST_F(ProcessBarTest, TextOverTheFilledPartIsWhite) {
  SetLong(kValue, 100);
  SetText(L"更新文件 #%#");
  ControlPicture picture(control.get(), 202, 20);
  RECT whole{1, 1, 201, 19};
  EXPECT_GT(picture.CountOf(RGB(255, 255, 255), whole), 5);
  EXPECT_EQ(0, picture.CountOf(kText, whole));
}

// Saved with clear-dirty and save-all both TRUE. The bag must hold Max and the unexpanded BarText
// under those names, and a fresh control loaded from it gives back Max and Value.
TEST_F(ProcessBarTest, PropertiesSurviveAPropertyBag) {
  SetLong(kMax, 12);
  SetLong(kValue, 3);
  SetText(L"album.pak(#V#/#M#)");
  ComRef<IPersistPropertyBag> persist;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IPersistPropertyBag, persist.put_void()));
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  ASSERT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
  EXPECT_EQ(12, V_I4(bag->Find(L"Max")));
  EXPECT_STREQ(L"album.pak(#V#/#M#)", V_BSTR(bag->Find(L"BarText")));

  Reload(bag.get());
  EXPECT_EQ(12, GetLong(kMax));
  EXPECT_EQ(3, GetLong(kValue));
}

// Unlike the setters, which fail, loading clamps negative saved counts to 0.
TEST_F(ProcessBarTest, NegativeSavedCountsLoadAsZero) {
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  Variant max(-5L), value(-1L);
  bag->Write(L"Max", &max);
  bag->Write(L"Value", &value);
  Reload(bag.get());
  EXPECT_EQ(0, GetLong(kMax));
  EXPECT_EQ(0, GetLong(kValue));
}

}  // namespace
}  // namespace albrix::test
