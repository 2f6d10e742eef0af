// The text and the characters the window of every control class takes at run time: window
// text in both character sets, and a Chinese character from an input method (WM_IME_CHAR),
// which reaches the host as one KeyPress carrying its code in the system code page and, in a
// control that keeps text, as one character of its text.
#include <windows.h>
#include <ocidl.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "LibraryClasses.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "support/MessagePump.h"

namespace albrix::test {
namespace {

constexpr WPARAM kZhongInCodePage = 0xD6D0;  // 中 in code page 936, lead byte high
const char kChineseBytes[] = "\xD6\xD0\xCE\xC4 stamps";  // 中文 stamps in code page 936

// The classes whose typed characters become their Text (the others' Text names an item).
bool TypesIntoText(const HostileClass& cls) { return cls.name.find("_vmComboBox") != std::string::npos; }

// The identifier of one of the class's events, DISPID_UNKNOWN when it has no such event.
DISPID EventId(IUnknown* control, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  auto classInfo = ComRef<IUnknown>(control).As<IProvideClassInfo2>(IID_IProvideClassInfo2);
  GUID events{};
  ComRef<ITypeInfo> coclass;
  ComRef<ITypeLib> library;
  ComRef<ITypeInfo> source;
  UINT index = 0;
  if (classInfo && SUCCEEDED(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events)) &&
      SUCCEEDED(classInfo->GetClassInfo(coclass.put())) &&
      SUCCEEDED(coclass->GetContainingTypeLib(library.put(), &index)) &&
      SUCCEEDED(library->GetTypeInfoOfGuid(events, source.put()))) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(source->GetIDsOfNames(names, 1, &id))) id = DISPID_UNKNOWN;
  }
  return id;
}

class ControlTextInputTest : public ::testing::TestWithParam<HostileClass> {
 protected:
  void SetUp() override {
    library_ = std::make_unique<ControlLibraryFile>(GetParam().file.c_str());
    control_ = library_->Create(GetParam().clsid);
    ASSERT_TRUE(control_);
    TestContainer::Options options;
    options.position = RECT{10, 10, 170, 40};
    options.show = true;
    ASSERT_EQ(S_OK, container_.Site(control_.get(), options));
    window_ = container_.ControlWindow();
    if (!window_) GTEST_SKIP() << "no window at run time";
  }
  void TearDown() override {
    container_.Unsite();
    control_.reset();
  }

  DISPID MemberId(const wchar_t* name) const {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(container_.Control()->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return DISPID_UNKNOWN;
    return id;
  }

  // Handles what is queued now, without waiting for more.
  static void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  OleApartment ole_;
  std::unique_ptr<ControlLibraryFile> library_;
  TestContainer container_;
  ComRef<IUnknown> control_;
  HWND window_ = nullptr;
};

TEST_P(ControlTextInputTest, WindowTextRoundTripsInBothCharacterSets) {
  ASSERT_TRUE(SendMessageA(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kChineseBytes)));
  char bytes[32] = {};
  EXPECT_EQ(SendMessageA(window_, WM_GETTEXT, sizeof bytes, reinterpret_cast<LPARAM>(bytes)), 11);
  EXPECT_STREQ(bytes, kChineseBytes);
  wchar_t wide[32] = {};
  EXPECT_EQ(SendMessageW(window_, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(wide)), 9);
  EXPECT_STREQ(wide, L"中文 stamps");

  ASSERT_TRUE(SendMessageW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"邮票")));
  EXPECT_EQ(SendMessageA(window_, WM_GETTEXTLENGTH, 0, 0), 4);
  EXPECT_EQ(SendMessageA(window_, WM_GETTEXT, sizeof bytes, reinterpret_cast<LPARAM>(bytes)), 4);
  EXPECT_STREQ(bytes, "\xD3\xCA\xC6\xB1");
}

TEST_P(ControlTextInputTest, InputMethodCharacterIsOneKeyPressInTheCodePage) {
  const DISPID keyPress = EventId(control_.get(), L"KeyPress");
  if (keyPress == DISPID_UNKNOWN) GTEST_SKIP() << "raises no KeyPress";
  const DISPID text = TypesIntoText(GetParam()) ? MemberId(L"Text") : DISPID_UNKNOWN;
  container_.Events().Clear();
  SendMessageA(window_, WM_IME_CHAR, kZhongInCodePage, 1);
  PumpUntil([&] { return container_.Events().Count(keyPress) > 0; }, "KeyPress of the input method's character");
  Drain();  // a second KeyPress, for a trail byte, would be queued by now
  ASSERT_EQ(container_.Events().Count(keyPress), 1u);
  for (const RecordedEvent& event : container_.Events().Events()) {
    if (event.id != keyPress) continue;
    ASSERT_EQ(event.args.size(), 1u);
    EXPECT_EQ(V_VT(&event.args[0]), VT_I2);
    EXPECT_EQ(V_I2(&event.args[0]), static_cast<short>(kZhongInCodePage));
  }
  if (TypesIntoText(GetParam())) {
    Variant typed;
    ASSERT_EQ(S_OK, Get(container_.Control(), text, typed).hr);
    EXPECT_EQ(typed.Text(), L"中");
  }
}

INSTANTIATE_TEST_SUITE_P(Libraries, ControlTextInputTest, ::testing::ValuesIn(ControlClasses()), HostileClassName);
// The hostile test comes with the table of classes; this program does not run it.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HostileInputTest);

}  // namespace
}  // namespace albrix::test
