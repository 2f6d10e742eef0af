// The combo box as the album's windows use it, hosted in a form from design data: a list of
// types whose handler may refuse a choice (a message box, then back to the type its Tag
// keeps), and a digits-only text field. Its list and its message box need the desktop.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "ControlPart.h"
#include "MessageLoop.h"
#include "MsgBox.h"
#include "TestForm.h"
#include "support/DropDownList.h"

namespace albrix::test {
namespace {

const wchar_t kDesign[] = LR"(Form frmTest
ClientWidth = 400
ClientHeight = 120
Part cmbTypeList VelmoComboBox.vmComboBox
Left = 10
Top = 10
Width = 160
Height = 21
Tag = -1
.Style = 2
.ListCount = 3
.List0 = 纪念邮票
.List1 = 特种邮票
.List2 = 文革邮票
Part cmbYear VelmoComboBox.vmComboBox
Left = 200
Top = 10
Width = 100
Height = 21
Part cmdOk VelmoCommandButton.vmButton
Default = True
Left = 10
Top = 60
Width = 100
Height = 30
.Caption = 确定
)";

const wchar_t kMissing[] = L"数据文件暂不存在！";

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

BOOL CALLBACK CloseBox(HWND window, LPARAM shown) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
    ++*reinterpret_cast<int*>(shown);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

int boxesShown = 0;  // written by the timer below on this thread only
void CALLBACK CloseBoxes(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), CloseBox, reinterpret_cast<LPARAM>(&boxesShown));
}

class ComboBoxFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real pointer rests far from where the list opens, before any window exists.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    OleInitialize(nullptr);
    boxesShown = 0;
    form_ = std::make_unique<TestForm>(kDesign);
    form_->Show();
    SetForegroundWindow(form_->Window());
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  ControlPart& Part(const wchar_t* name) { return form_->Get<ControlPart>(name); }
  long ListIndex() {
    VARIANT v;
    VariantInit(&v);
    Part(L"cmbTypeList").Get(L"ListIndex", &v);
    VariantChangeType(&v, &v, 0, VT_I4);
    return v.lVal;
  }
  std::wstring Text(const wchar_t* name) {
    VARIANT v;
    VariantInit(&v);
    Part(name).Get(L"Text", &v);
    std::wstring text = v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L"";
    VariantClear(&v);
    return text;
  }
  // Opens the type list with a press on its button and hovers a row. The list of three
  // types is three rows and 6 pixels high.
  HWND Open(long hover) {
    HWND combo = Part(L"cmbTypeList").Window();
    RECT client{};
    GetClientRect(combo, &client);
    SendMessageW(combo, WM_LBUTTONDOWN, MK_LBUTTON, At(client.right - 8, 10));
    SendMessageW(combo, WM_LBUTTONUP, 0, At(client.right - 8, 10));
    HWND list = OpenList();
    if (!list) return nullptr;
    RECT bounds{};
    GetWindowRect(list, &bounds);
    rowHeight_ = (bounds.bottom - bounds.top - 6) / 3;
    SendMessageW(list, WM_MOUSEMOVE, 0, At(30, RowY(hover)));
    return list;
  }
  int RowY(long row) const { return 3 + static_cast<int>(row * rowHeight_ + rowHeight_ / 2); }
  void Choose(HWND list, long row) const {
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, At(30, RowY(row)));
    SendMessageW(list, WM_LBUTTONUP, 0, At(30, RowY(row)));
  }
  long rowHeight_ = 1;
  std::unique_ptr<TestForm> form_;
};

TEST_F(ComboBoxFormTest, AHandlerMayRefuseAChoiceWithAMessageAndGoBackToTheTypeItsTagKeeps) {
  std::vector<long> chosen;
  form_->On(L"cmbTypeList", L"SelectedIndexChanged", [&](PartEvent& e) {
    const long index = e.Long(0);
    chosen.push_back(index);
    auto& types = dynamic_cast<ControlPart&>(e.part);
    if (index == 2) {
      MsgBox(kMissing, MB_OK | MB_ICONINFORMATION, L"Albrix");
      VARIANT back;
      VariantInit(&back);
      back.vt = VT_I4;
      back.lVal = std::stol(types.Tag());
      types.Put(L"ListIndex", back);
      return;
    }
    types.SetTag(std::to_wstring(index));
  });
  ASSERT_EQ(Part(L"cmbTypeList").Tag(), L"-1");
  HWND list = Open(1);
  ASSERT_TRUE(list);
  EXPECT_EQ(Part(L"cmbTypeList").Tag(), L"-1");  // opening leaves the host's Tag alone
  Choose(list, 1);
  EXPECT_EQ(Part(L"cmbTypeList").Tag(), L"1");
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, CloseBoxes);
  list = Open(2);
  ASSERT_TRUE(list);
  Choose(list, 2);
  KillTimer(nullptr, timer);
  EXPECT_EQ(1, boxesShown);
  EXPECT_EQ(chosen, (std::vector<long>{1, 2, 1}));
  EXPECT_EQ(1, ListIndex());
  EXPECT_EQ(Text(L"cmbTypeList"), L"特种邮票");
  EXPECT_EQ(Part(L"cmbTypeList").Tag(), L"1");
  // Cancelled after hovering another type: nothing changes, nothing is raised.
  list = Open(0);
  ASSERT_TRUE(list);
  SendMessageW(Part(L"cmbTypeList").Window(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(1, ListIndex());
  EXPECT_EQ(Part(L"cmbTypeList").Tag(), L"1");
  EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(ComboBoxFormTest, EnterOnAnOpenListChoosesInsteadOfPressingTheDefaultButton) {
  int pressed = 0;
  std::vector<long> chosen;
  form_->On(L"cmdOk", L"Click", [&](PartEvent&) { ++pressed; });
  form_->On(L"cmbTypeList", L"SelectedIndexChanged", [&](PartEvent& e) { chosen.push_back(e.Long(0)); });
  HWND combo = Part(L"cmbTypeList").Window();
  SetFocus(combo);
  PumpPending();
  ASSERT_EQ(GetFocus(), combo);
  ASSERT_TRUE(Open(2));
  PostMessageW(combo, WM_KEYDOWN, VK_RETURN, 0);
  PumpPending();
  EXPECT_FALSE(OpenList());
  EXPECT_EQ(0, pressed);
  EXPECT_EQ(chosen, (std::vector<long>{2}));
}

TEST_F(ComboBoxFormTest, AFieldTakesDigitsOnlyFromItsKeyPressHandlerAndItsTextIsAssigned) {
  form_->On(L"cmbYear", L"KeyPress", [&](PartEvent& e) {
    VARIANT& key = e.Arg(0);
    short& code = *V_I2REF(&key);
    if (code != 8 && (code < '0' || code > '9')) code = 0;
  });
  HWND year = Part(L"cmbYear").Window();
  for (wchar_t c : std::wstring(L"1a9中8")) SendMessageW(year, WM_CHAR, c, 0);
  EXPECT_EQ(Text(L"cmbYear"), L"198");
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"2024");
  EXPECT_EQ(S_OK, Part(L"cmbYear").Put(L"Text", text));
  VariantClear(&text);
  EXPECT_EQ(Text(L"cmbYear"), L"2024");
}

}  // namespace
}  // namespace albrix::test
