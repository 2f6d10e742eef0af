// The services of a control's surface, through the framework's test control: its font
// object's attribute changes reach it, its access keys reach the container and come back
// through OnMnemonic, and its window's input becomes key, mouse, Click and DblClick events.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "AccessKeyTable.h"
#include "DispatchCalls.h"
#include "FontHolder.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "vmProbe.h"

namespace albrix::test {
namespace {

// Dispatch ids of the test control's Font, FontChanges and AccessKeys properties.
constexpr DISPID kFont = 0x68030003, kFontChanges = 0x68030004, kAccessKeys = 0x68030005;
// Event ids as the container's recorder stores them in each event's id.
constexpr DISPID kAccessKeyPress = 2, kMouseDown = 3, kMouseMove = 4, kMouseUp = 5, kClick = 6, kDblClick = 7,
                 kKeyDown = 8, kKeyPress = 9, kKeyUp = 10;

// The size is in currency units of 1/10000 point, so 9 points becomes 90000.
ComRef<IFont> NewFont(const wchar_t* name, int points) {
  FONTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.lpstrName = const_cast<LPOLESTR>(name);
  desc.cySize.Lo = points * 10000;
  desc.sWeight = FW_NORMAL;
  desc.sCharset = GB2312_CHARSET;
  ComRef<IFont> font;
  OleCreateFontIndirect(&desc, IID_IFont, font.put_void());
  return font;
}

class SurfaceServicesTest : public ::testing::Test {
 protected:
  // Sites the control with default options, so it is in-place active and window is its own child
  // window, the one the input tests send to.
  void SetUp() override {
    ASSERT_EQ(S_OK, CreateControl<vmProbe>(IID_IUnknown, control.put_void()));
    ASSERT_EQ(S_OK, container.Site(control.get()));
    window = container.ControlWindow();
    ASSERT_NE(nullptr, window);
  }
  // The control's count of attribute changes it was told of on the font it holds.
  long FontChanges() {
    Variant result;
    EXPECT_EQ(S_OK, Get(container.Control(), kFontChanges, result).hr);
    return result.lVal;
  }
  // Assigned by reference, so the control holds this very font object and can hear of its changes.
  void PutFont(IFont* font) {
    Variant value;
    value.vt = VT_DISPATCH;
    font->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&value.pdispVal));
    ASSERT_EQ(S_OK, Invoke(container.Control(), kFont, DISPATCH_PROPERTYPUTREF, &value, 1, nullptr).hr);
  }
  void PutAccessKeys(const wchar_t* keys) {
    Variant value(keys);
    ASSERT_EQ(S_OK, Put(container.Control(), kAccessKeys, value).hr);
  }
  // Event ids in the order they were raised.
  std::vector<DISPID> Raised() {
    std::vector<DISPID> ids;
    for (const auto& event : container.Events().Events()) ids.push_back(event.id);
    return ids;
  }
  // MAKELPARAM keeps only the low 16 bits of each coordinate, so -3 arrives as 0xFFFD in the low
  // word.
  void Send(UINT message, WPARAM wp, int x, int y) { SendMessageW(window, message, wp, MAKELPARAM(x, y)); }

  // Declared first so it is destroyed last: the control reference and the container's own
  // references go while the apartment still stands.
  OleApartment ole;
  TestContainer container;
  ComRef<IUnknown> control;
  HWND window = nullptr;
};

// Putting the font counts no change; bold and then 12 points (120000 in 1/10000 units) count two.
TEST_F(SurfaceServicesTest, ChangingAnAttributeOfTheKeptFontTellsTheControl) {
  ComRef<IFont> font = NewFont(L"宋体", 9);
  PutFont(font.get());
  EXPECT_EQ(0, FontChanges());
  font->put_Bold(TRUE);
  CY size{};
  size.int64 = 120000;
  font->put_Size(size);
  EXPECT_EQ(2, FontChanges());
}

// After the second font replaces the first, only the second's change is counted: 0, then 1.
TEST_F(SurfaceServicesTest, AFontPutInPlaceOfAnotherIsNoLongerWatched) {
  ComRef<IFont> first = NewFont(L"宋体", 9);
  ComRef<IFont> second = NewFont(L"黑体", 10);
  PutFont(first.get());
  PutFont(second.get());
  first->put_Italic(TRUE);
  EXPECT_EQ(0, FontChanges());
  second->put_Italic(TRUE);
  EXPECT_EQ(1, FontChanges());
}

// The holder is destroyed at the end of the block, so the later change is not counted and the
// total stays 1.
TEST(FontHolderTest, TheHolderAnswersNoMoreOnceItIsGone) {
  OleApartment ole;
  ComRef<IFont> font = NewFont(L"宋体", 9);
  int changes = 0;
  {
    FontHolder holder([&] { ++changes; });
    holder.Set(font.get());
    font->put_Bold(TRUE);
  }
  font->put_Bold(FALSE);
  EXPECT_EQ(1, changes);
}

// An underline or a size of 10 instead of 9 makes two fonts differ, and a null font never matches.
TEST(FontHolderTest, FontsLookTheSameByFaceSizeWeightAndStyle) {
  OleApartment ole;
  ComRef<IFont> a = NewFont(L"宋体", 9), b = NewFont(L"宋体", 9), c = NewFont(L"宋体", 9);
  EXPECT_TRUE(FontHolder::SameLook(a.get(), b.get()));
  c->put_Underline(TRUE);
  EXPECT_FALSE(FontHolder::SameLook(a.get(), c.get()));
  EXPECT_FALSE(FontHolder::SameLook(a.get(), NewFont(L"宋体", 10).get()));
  EXPECT_FALSE(FontHolder::SameLook(a.get(), nullptr));
}

// The key becomes one accelerator, its upper-case virtual key with Alt. Putting the same keys
// again raises no OnControlInfoChanged, and putting none leaves no table.
TEST_F(SurfaceServicesTest, AccessKeysBecomeTheAcceleratorTableAndTheSiteHearsOfIt) {
  PutAccessKeys(L"b");
  EXPECT_EQ(1, container.ControlInfoChanges());
  PutAccessKeys(L"b");  // unchanged: nothing to tell
  EXPECT_EQ(1, container.ControlInfoChanges());

  auto oleControl = control.As<IOleControl>(IID_IOleControl);
  CONTROLINFO info{};
  info.cb = sizeof info;
  ASSERT_EQ(S_OK, oleControl->GetControlInfo(&info));
  ASSERT_EQ(1, info.cAccel);
  ACCEL entry{};
  ASSERT_EQ(1, CopyAcceleratorTableW(info.hAccel, &entry, 1));
  EXPECT_EQ('B', entry.key);
  EXPECT_EQ(FVIRTKEY | FALT, entry.fVirt);

  PutAccessKeys(L"");
  EXPECT_EQ(2, container.ControlInfoChanges());
  ASSERT_EQ(S_OK, oleControl->GetControlInfo(&info));
  EXPECT_EQ(0, info.cAccel);
  EXPECT_EQ(nullptr, info.hAccel);
}

// An Alt+C message is refused with S_FALSE and raises nothing; Alt+B is taken and raises
// AccessKeyPress once.
TEST_F(SurfaceServicesTest, OnMnemonicAnswersOnlyTheAccessKeys) {
  PutAccessKeys(L"b");
  auto oleControl = control.As<IOleControl>(IID_IOleControl);
  MSG other{window, WM_SYSKEYDOWN, 'C', 0, 0, {}};
  EXPECT_EQ(S_FALSE, oleControl->OnMnemonic(&other));
  EXPECT_EQ(0u, container.Events().Count(kAccessKeyPress));
  MSG key{window, WM_SYSKEYDOWN, 'B', 0, 0, {}};
  EXPECT_EQ(S_OK, oleControl->OnMnemonic(&key));
  EXPECT_EQ(1u, container.Events().Count(kAccessKeyPress));
}

// A doubled ampersand is a literal, so A&&&B gives B; only the first single ampersand counts, so
// Save &as &b gives a; a trailing ampersand, no ampersand or an empty caption gives no key.
TEST(CaptionAccessKeyTest, TheCharacterAfterTheFirstSingleAmpersandIsTheKey) {
  const struct {
    const wchar_t* caption;
    const wchar_t* key;
  } rows[] = {
      {L"取消(&C)", L"C"}, {L"&Open", L"O"},    {L"A&&B", L""},      {L"A&&&B", L"B"},
      {L"Save &as &b", L"a"}, {L"end&", L""}, {L"no key", L""}, {L"", L""},
  };
  for (const auto& row : rows) EXPECT_EQ(row.key, CaptionAccessKey(row.caption)) << row.caption;
}

// The press captures the mouse and the release frees it. Each mouse event carries the button (1
// for left) first and x and y, as floats, third and fourth.
TEST_F(SurfaceServicesTest, ReleasingTheLeftButtonInsideAfterPressingItInsideClicks) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 6);
  EXPECT_EQ(window, GetCapture());
  Send(WM_LBUTTONUP, 0, 7, 8);
  EXPECT_NE(window, GetCapture());
  EXPECT_EQ((std::vector<DISPID>{kMouseDown, kMouseUp, kClick}), Raised());
  const auto& down = container.Events().Events()[0];
  EXPECT_EQ(1, down.args[0].iVal);    // the left button
  EXPECT_EQ(5.0f, down.args[2].fltVal);  // x and y in pixels
  EXPECT_EQ(6.0f, down.args[3].fltVal);
  const auto& up = container.Events().Events()[1];
  EXPECT_EQ(1, up.args[0].iVal);
  EXPECT_EQ(7.0f, up.args[2].fltVal);
}

// The release at x -3 falls outside and the second release has no press, so neither clicks; the
// right button (2) clicks neither.
TEST_F(SurfaceServicesTest, ReleasingOutsideOrWithoutAPressDoesNotClick) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 6);
  Send(WM_LBUTTONUP, 0, -3, 6);
  Send(WM_LBUTTONUP, 0, 5, 6);
  Send(WM_RBUTTONDOWN, MK_RBUTTON, 5, 6);
  Send(WM_RBUTTONUP, 0, 5, 6);
  EXPECT_EQ((std::vector<DISPID>{kMouseDown, kMouseUp, kMouseUp, kMouseDown, kMouseUp}), Raised());
  EXPECT_EQ(2, container.Events().Events()[3].args[0].iVal);  // the right button
}

// The double-click message raises DblClick in place of a second MouseDown, after the first press
// and release have clicked.
TEST_F(SurfaceServicesTest, ADoubleClickClicksOnceAndThenDoubleClicks) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 6);
  Send(WM_LBUTTONUP, 0, 5, 6);
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 5, 6);
  Send(WM_LBUTTONUP, 0, 5, 6);
  EXPECT_EQ((std::vector<DISPID>{kMouseDown, kMouseUp, kClick, kDblClick, kMouseUp}), Raised());
}

// With both buttons held the button mask is 3, left 1 plus right 2; key events carry the key code,
// KeyPress the character.
TEST_F(SurfaceServicesTest, MovesReportTheButtonsHeldAndKeysBecomeKeyEvents) {
  Send(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 9, 4);
  SendMessageW(window, WM_KEYDOWN, 'A', 0);
  SendMessageW(window, WM_CHAR, 'a', 0);
  SendMessageW(window, WM_KEYUP, 'A', 0);
  EXPECT_EQ((std::vector<DISPID>{kMouseMove, kKeyDown, kKeyPress, kKeyUp}), Raised());
  const auto& events = container.Events().Events();
  EXPECT_EQ(3, events[0].args[0].iVal);
  EXPECT_EQ(9.0f, events[0].args[2].fltVal);
  EXPECT_EQ('A', events[1].args[0].iVal);
  EXPECT_EQ('a', events[2].args[0].iVal);
  EXPECT_EQ('A', events[3].args[0].iVal);
}

// A wide character becomes its two-byte code, shown as a negative short. Sent as two narrow
// messages, the lead byte raises nothing and the trail byte completes one KeyPress, so four
// messages give three codes.
TEST_F(SurfaceServicesTest, KeyPressGivesTheCodePageCodeOfTheCharacterTypedAsOneOrTwoMessages) {
  SendMessageW(window, WM_CHAR, L'中', 0);
  SendMessageW(window, WM_CHAR, L'a', 0);
  SendMessageA(window, WM_CHAR, 0xD6, 0);  // the same character in two bytes
  SendMessageA(window, WM_CHAR, 0xD0, 0);
  std::vector<short> codes;
  for (const auto& e : container.Events().Events())
    if (e.id == kKeyPress) codes.push_back(e.args[0].iVal);
  EXPECT_EQ(codes, (std::vector<short>{static_cast<short>(0xD6D0), 'a', static_cast<short>(0xD6D0)}));
}

}  // namespace
}  // namespace albrix::test
