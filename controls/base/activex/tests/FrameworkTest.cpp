// The framework through a control built into this program: by-reference event arguments
// read back, ambient properties, errors with a number only, calls refused before the
// dispatcher sees them.
#include <windows.h>

#include <gtest/gtest.h>

#include "DispatchCalls.h"
#include "ErrorText.h"
#include "HostileValues.h"
#include "OleApartment.h"
#include "Reactivation.h"
#include "TestContainer.h"
#include "vmProbe.h"

namespace albrix::test {
namespace {

// Member identifiers of the vmProbe control. kAsking is the identifier the event handler watches
// for.
constexpr DISPID kText = 0x68030000, kHostUserMode = 0x68030001, kHostName = 0x68030002;
constexpr DISPID kFail = 0x60030000, kAsk = 0x60030001, kThrow = 0x60030002, kTypeOf = 0x60030003,
                kAsking = 1;
constexpr DISPID kThrowAtWindowEnd = 0x68030006;

class FrameworkTest : public ::testing::Test {
 protected:
  // userMode goes into the site's options. It is read back as an ambient property in
  // AmbientPropertiesComeFromTheSite.
  void Site(bool userMode = true) {
    ASSERT_EQ(S_OK, CreateControl<vmProbe>(IID_IUnknown, control.put_void()));
    TestContainer::Options options;
    options.userMode = userMode;
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
  }
  // Makes one DISPATCH_METHOD call with a single long argument. The return value goes into result,
  // and the CallResult carries any reported exception.
  CallResult Call(DISPID id, long argument, Variant& result) {
    Variant arg(argument);
    return Invoke(container.Control(), id, DISPATCH_METHOD, &arg, 1, &result);
  }

  OleApartment ole;
  TestContainer container;
  ComRef<IUnknown> control;
};

TEST_F(FrameworkTest, EventArgumentsChangedByTheHandlerAreReadBack) {
  Site();
  container.Events().handler = [](DISPID id, DISPPARAMS& params) {
    if (id != kAsking || params.cArgs != 2) return;
    *V_I4REF(&params.rgvarg[1]) *= 2;  // Value, the first argument, comes last
    // The string behind the reference is freed before a new one is written through it; otherwise
    // the old string would leak.
    SysFreeString(*V_BSTRREF(&params.rgvarg[0]));
    *V_BSTRREF(&params.rgvarg[0]) = SysAllocString(L"已改");
  };
  Variant answer;
  ASSERT_EQ(S_OK, Call(kAsk, 21, answer).hr);
  // The handler doubled 21 to 42. The method returns 42 only if the control reads its argument
  // back after the event.
  EXPECT_EQ(42, answer.lVal);
  Variant text;
  Get(container.Control(), kText, text);
  EXPECT_EQ(L"已改", text.Text());
}

TEST_F(FrameworkTest, WithoutHandlersTheArgumentsStayAsTheyWere) {
  Site();
  Variant start(L"原样");
  Put(container.Control(), kText, start);
  Variant answer, text;
  ASSERT_EQ(S_OK, Call(kAsk, 7, answer).hr);
  // With no handler set, 7 comes back unchanged and Text keeps the value put before the call.
  EXPECT_EQ(7, answer.lVal);
  Get(container.Control(), kText, text);
  EXPECT_EQ(L"原样", text.Text());
}

struct ErrorCase {
  long number;
  SCODE scode;
};

class FrameworkErrorTest : public FrameworkTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FrameworkErrorTest, ErrorWithANumberOnlyCarriesTheLibraryNameAndTheStandardText) {
  Site();
  Variant result;
  CallResult call = Call(kFail, GetParam().number, result);
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(GetParam().scode, call.scode);
  EXPECT_EQ(L"AlbrixProbe", call.source);
  EXPECT_EQ(StandardErrorText(GetParam().number), call.description);
  EXPECT_FALSE(call.description.empty());
}

// Each scode is 0x800A0000 combined with the error number. For example, 380 is 0x17C, which gives
// 0x800A017C.
INSTANTIATE_TEST_SUITE_P(Numbers, FrameworkErrorTest,
                         ::testing::Values(ErrorCase{5, SCODE(0x800A0005)}, ErrorCase{14, SCODE(0x800A000E)},
                                           ErrorCase{380, SCODE(0x800A017C)}, ErrorCase{381, SCODE(0x800A017D)},
                                           ErrorCase{2048, SCODE(0x800A0800)}),
                         [](const auto& info) { return "Error" + std::to_string(info.param.number); });

TEST_F(FrameworkTest, AnExceptionInAMemberReachesTheCallerAsAnErrorAndNeverLeavesTheObject) {
  Site();
  struct Row {
    long kind;
    SCODE scode;
    std::wstring source;
    std::wstring description;
  };
  const Row rows[] = {{0, E_OUTOFMEMORY, L"AlbrixProbe", StandardErrorText(7)},
                      {1, SCODE(0x800A005B), L"探针", L"探针的错误"},
                      {2, E_FAIL, L"AlbrixProbe", StandardErrorText(51)},
                      {3, SCODE(0x800A0006), L"AlbrixProbe", StandardErrorText(6)}};
  // Each row is checked on its own, and row.kind is streamed into every expectation so a failure
  // names its row.
  for (const Row& row : rows) {
    Variant result;
    const CallResult call = Call(kThrow, row.kind, result);
    EXPECT_EQ(DISP_E_EXCEPTION, call.hr) << row.kind;
    EXPECT_EQ(row.scode, call.scode) << row.kind;
    EXPECT_EQ(row.source, call.source) << row.kind;
    EXPECT_EQ(row.description, call.description) << row.kind;
  }
}

TEST_F(FrameworkTest, AGetWithMoreArgumentsThanThePropertyTakesIsRefused) {
  Site();
  Variant extra(1L), result;
  // Text takes no arguments, so one extra argument is refused for a plain get and for a
  // method-or-get. A put with two values is refused too.
  EXPECT_EQ(DISP_E_BADPARAMCOUNT, Invoke(container.Control(), kText, DISPATCH_PROPERTYGET, &extra, 1, &result).hr);
  EXPECT_EQ(DISP_E_BADPARAMCOUNT,
            Invoke(container.Control(), kText, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &extra, 1, &result).hr);
  Variant values[2] = {Variant(L"一"), Variant(L"二")};
  EXPECT_EQ(DISP_E_BADPARAMCOUNT, Invoke(container.Control(), kText, DISPATCH_PROPERTYPUT, values, 2, nullptr).hr);
}

TEST_F(FrameworkTest, AMethodCallWithAnArgumentInThePlaceOfItsReturnValueIsRefusedAndKeepsNothing) {
  Site();
  for (WORD flags : {WORD(DISPATCH_METHOD), WORD(DISPATCH_METHOD | DISPATCH_PROPERTYGET)}) {
    ComRef<IPictureDisp> picture = hostile::BitmapPicture(4, 4);
    ASSERT_TRUE(picture);
    Variant args[2];
    // Each argument holds its own reference, detached from a temporary ComRef copy, so
    // VariantClear later releases exactly that reference.
    for (Variant& arg : args) V_VT(&arg) = VT_DISPATCH, V_DISPATCH(&arg) = ComRef<IPictureDisp>(picture).detach();
    Variant result;
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, Invoke(container.Control(), kTypeOf, flags, args, 2, &result).hr) << flags;
    // With a count of 1, only args[0] is passed.
    EXPECT_EQ(S_OK, Invoke(container.Control(), kTypeOf, flags, args, 1, &result).hr) << flags;
    EXPECT_EQ(VT_DISPATCH, result.iVal) << flags;
    for (Variant& arg : args) VariantClear(&arg);
    // After both arguments are cleared, the test's reference must be the last one. This shows the
    // control kept nothing, even from the refused call.
    EXPECT_EQ(0u, picture.detach()->Release()) << flags;
  }
}

// The framework hears of the window's end whatever the control's subclass handler does with
// its last message: the control forgets the window and gets a new one when activated again.
TEST_F(FrameworkTest, ASubclassHandlerFailingAtTheWindowsEndLeavesTheControlANewWindowNextTime) {
  Site();
  Variant fail(true);
  ASSERT_EQ(S_OK, Put(container.Control(), kThrowAtWindowEnd, fail).hr);
  const HWND second = ReactivatedWindow(container, RECT{10, 10, 110, 40});
  ASSERT_TRUE(second);
  // The new window reaches the control as the first did.
  container.Events().Clear();
  // SendMessageW runs the control's handler before returning, so the event is already recorded
  // when Count is read.
  SendMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(second, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(1u, container.Events().Count(6));
}

TEST(StandardErrorTextTest, KnownNumbersHaveTheirOwnText) {
  EXPECT_EQ(L"无效的属性数组索引", StandardErrorText(381));
  EXPECT_EQ(L"无效的属性值", StandardErrorText(380));
  EXPECT_NE(StandardErrorText(5), StandardErrorText(14));
  EXPECT_EQ(StandardErrorText(2048), StandardErrorText(9999));  // the text of errors a program defines
}

TEST_F(FrameworkTest, AmbientPropertiesComeFromTheSite) {
  Site(false);
  Variant mode, name;
  Get(container.Control(), kHostUserMode, mode);
  Get(container.Control(), kHostName, name);
  EXPECT_EQ(VARIANT_FALSE, mode.boolVal);
  EXPECT_EQ(L"Control1", name.Text());
  // The next get must reflect the changed ambient value.
  container.SetUserMode(true);
  Variant changed;
  Get(container.Control(), kHostUserMode, changed);
  EXPECT_EQ(VARIANT_TRUE, changed.boolVal);
}

TEST_F(FrameworkTest, ControlBuiltIntoAProgramReadsItsTypeLibraryFromThatProgram) {
  Site();
  ComRef<ITypeInfo> info;
  ASSERT_EQ(S_OK, container.Control()->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()));
  BSTR help = nullptr;
  // The help string of kAsk comes from the type library that GetTypeInfo found for a control built
  // into this program. The BSTR is the caller's to free.
  ASSERT_EQ(S_OK, info->GetDocumentation(kAsk, nullptr, &help, nullptr, nullptr));
  EXPECT_STREQ(L"引发 Asking 事件，返回处理程序改过的值", help);
  SysFreeString(help);
}

}  // namespace
}  // namespace albrix::test
