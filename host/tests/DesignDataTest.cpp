/*
 * Checks the design text parser and the property bag built on what it produces. DesignData::Parse
 * splits the text into the form's name and values and a list of parts, each with a name, an array
 * index, a kind, plain values and saved properties. ParseLong reads numbers written in decimal or
 * &H hex. DesignBag takes one part's saved list and answers reads from it, converting each value
 * to the type the caller set in the VARIANT beforehand.
 */
#include <gtest/gtest.h>
#include <olectl.h>

#include "ComRef.h"
#include "DesignBag.h"
#include "DesignData.h"

namespace albrix {
namespace {

// The comment line and the blank line are skipped. Lines that start with a dot become the part's
// saved properties, in order, and all other lines become its values. The quotes around Caption
// keep its leading and trailing spaces.
const wchar_t kDesign[] = LR"(# a comment
Form frmTest
Caption = 测试窗口
ClientWidth = 300

Part pbxBack PictureBox
Left = 5
Part cmdGo(2) VelmoCommandButton.vmButton
In = pbxBack
ToolTipText = 标题$正文
.Caption = "  开始 "
.BackColor = &HFF00FF&
.Enabled = False
.Text = 一行\n两行
)";

TEST(DesignData, ReadsFormPartsIndexesContainersAndSavedProperties) {
  DesignData data = DesignData::Parse(kDesign);
  EXPECT_EQ(data.formName, L"frmTest");
  EXPECT_EQ(ValueOf(data.form, L"Caption", L""), L"测试窗口");
  EXPECT_EQ(LongOf(data.form, L"ClientWidth", 0), 300);
  ASSERT_EQ(data.parts.size(), 2u);
  EXPECT_EQ(data.parts[0].name, L"pbxBack");
  // A part with no (n) after its name gets index -1.
  EXPECT_EQ(data.parts[0].index, -1);
  EXPECT_EQ(data.parts[0].kind, L"PictureBox");
  const DesignPart& button = data.parts[1];
  EXPECT_EQ(button.name, L"cmdGo");
  EXPECT_EQ(button.index, 2);
  EXPECT_EQ(button.kind, L"VelmoCommandButton.vmButton");
  EXPECT_EQ(ValueOf(button.values, L"In", L""), L"pbxBack");
  EXPECT_EQ(ValueOf(button.values, L"ToolTipText", L""), L"标题$正文");
  ASSERT_EQ(button.saved.size(), 4u);
  EXPECT_EQ(button.saved[0], (std::pair<std::wstring, std::wstring>{L"Caption", L"  开始 "}));
  // The two-character escape \n in the saved text comes out as a CR LF pair.
  EXPECT_EQ(button.saved[3].second, L"一行\r\n两行");
}

TEST(DesignData, ParsesNumbersAsDesignDataWritesThem) {
  struct Case {
    const wchar_t* text;
    long value;
  } cases[] = {
      {L"12", 12}, {L"-4", -4}, {L"&HFF00FF", 0xFF00FF}, {L"&H8000000F&", static_cast<long>(0x8000000F)},
      {L"x", 99},  {L"", 99},   {L"12px", 99},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLong(c.text, 99), c.value) << c.text;
}

TEST(DesignBag, HandsSavedValuesOverInTheTypeTheControlAsksFor) {
  DesignData data = DesignData::Parse(kDesign);
  // The bag is made with new and ended with Release, as a reference-counted object.
  auto* bag = new DesignBag(data.parts[1].saved);
  VARIANT v;
  VariantInit(&v);
  // The vt set before each Read is the type asked for. VT_I4 turns "&HFF00FF&" into 0xFF00FF, and
  // VT_BOOL turns "False" into VARIANT_FALSE.
  V_VT(&v) = VT_I4;
  ASSERT_EQ(bag->Read(L"BackColor", &v, nullptr), S_OK);
  EXPECT_EQ(V_VT(&v), VT_I4);
  EXPECT_EQ(V_I4(&v), 0xFF00FF);
  V_VT(&v) = VT_BOOL;
  ASSERT_EQ(bag->Read(L"Enabled", &v, nullptr), S_OK);
  EXPECT_EQ(V_BOOL(&v), VARIANT_FALSE);
  VariantInit(&v);  // VT_EMPTY: the value as written
  ASSERT_EQ(bag->Read(L"Caption", &v, nullptr), S_OK);
  ASSERT_EQ(V_VT(&v), VT_BSTR);
  EXPECT_STREQ(V_BSTR(&v), L"  开始 ");
  VariantClear(&v);
  V_VT(&v) = VT_I4;
  EXPECT_EQ(bag->Read(L"Caption", &v, nullptr), E_INVALIDARG);  // not a number
  VariantInit(&v);
  EXPECT_EQ(bag->Read(L"Missing", &v, nullptr), E_INVALIDARG);
  bag->Release();
}

// A font is saved as the block of its attributes; what the block leaves out is 宋体's
// plain 9 points, as a form's font.
TEST(DesignBag, ReadsASavedFontFromItsBlockOfAttributes) {
  const DesignData data = DesignData::Parse(L"Form f\nPart tip VelmoTooltip.vmTooltip\n"
                                            L".CaptionFont.Bold = True\n.CaptionFont.Size = 12\n");
  auto* bag = new DesignBag(data.parts[0].saved);
  VARIANT v;
  VariantInit(&v);  // as a control asks for an object
  ASSERT_EQ(bag->Read(L"CaptionFont", &v, nullptr), S_OK);
  ASSERT_EQ(V_VT(&v), VT_DISPATCH);
  ComRef<IFont> font;
  ASSERT_EQ(V_DISPATCH(&v)->QueryInterface(IID_IFont, font.put_void()), S_OK);
  BSTR name = nullptr;
  CY size{};
  // italic starts as TRUE, so the check below shows that the font reported FALSE itself.
  BOOL bold = FALSE, italic = TRUE;
  font->get_Name(&name);
  font->get_Size(&size);
  font->get_Bold(&bold);
  font->get_Italic(&italic);
  EXPECT_STREQ(name, L"宋体");
  // CY is fixed point scaled by 10000, so 12 points reads as 120000.
  EXPECT_EQ(size.int64, 120000);
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  SysFreeString(name);
  VariantClear(&v);
  EXPECT_EQ(bag->Read(L"Font", &v, nullptr), E_INVALIDARG) << "no block, no font";
  bag->Release();
}

}  // namespace
}  // namespace albrix
