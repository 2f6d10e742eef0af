// A form with two combo boxes, two list boxes, a check box in a frame and a button under a
// user's real pointer and keys: every click gives the clicked control the focus, the control
// left raises LostFocus before the one clicked raises GotFocus, and the keys follow the focus;
// a switch to another program and back raises neither, and an unloading form hears none.
#include <gtest/gtest.h>
#include <ole2.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AnsiText.h"
#include "ControlPart.h"
#include "MessageLoop.h"
#include "TestForm.h"
#include "support/DesignText.h"
#include "support/RealInput.h"

namespace albrix::test {
namespace {

const wchar_t kItems[] = L".ListCount = 3\n.List0 = 纪念邮票\n.List1 = 特种邮票\n.List2 = 普通邮票\n";

const std::wstring kDesign =
    FormText(L"frmTest", 460, 200) + PartText(L"cmbFirst VelmoComboBox.vmComboBox", 10, 10, 140, 21) +
    PartText(L"cmbSecond VelmoComboBox.vmComboBox", 160, 10, 140, 21) +
    PartText(L"lstFirst VelmoListBox.vmListBox", 10, 40, 140, 80, kItems) +
    PartText(L"lstSecond VelmoListBox.vmListBox", 160, 40, 140, 80, kItems) +
    PartText(L"fraGroup VelmoFrame.vmFrame", 310, 80, 140, 110) +
    PartText(L"chkOption VelmoCheckBox.vmCheckBox", 10, 20, 120, 20, L"In = fraGroup\n.Caption = 完全匹配(&M)\n.AccessKey = M\n") +
    PartText(L"cmdOk VelmoCommandButton.vmButton", 310, 10, 100, 30, L"Default = True\n.Caption = 确定\n");

const wchar_t* const kParts[] = {L"cmbFirst", L"cmbSecond", L"lstFirst", L"lstSecond", L"fraGroup", L"chkOption", L"cmdOk"};

// A top-level window of another thread, which is to this thread's input what another
// program's window is: taking the foreground takes the focus from every window here.
class OtherProgramWindow {
 public:
  OtherProgramWindow() : thread_([this] { Run(); }) {
    PumpUntil([this] { return window_ != nullptr; });
  }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
  ~OtherProgramWindow() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  void TakeForeground() { PostMessageW(window_, WM_APP, 0, 0); }
  HWND Window() const { return window_; }

 private:
  void Run() {
    HWND window = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    window_ = window;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_APP) SetForegroundWindow(window);
      if (msg.message == WM_CLOSE) DestroyWindow(window);
      if (!IsWindow(window)) break;
      DispatchMessageW(&msg);
    }
  }
  std::atomic<HWND> window_{nullptr};
  std::thread thread_;
};

class ClickFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    MakeForm();
  }
  void MakeForm() {
    form_ = std::make_unique<TestForm>(kDesign.c_str());
    form_->Show();
    for (const wchar_t* name : kParts) {
      form_->On(name, L"GotFocus", [this, name](PartEvent&) { events_.push_back(std::wstring(name) + L" GotFocus"); });
      form_->On(name, L"LostFocus", [this, name](PartEvent&) { events_.push_back(std::wstring(name) + L" LostFocus"); });
      form_->On(name, L"KeyPress", [this, name](PartEvent&) { keysTo_.push_back(name); });
      form_->On(name, L"Click", [this, name](PartEvent&) { clicks_.push_back(name); });
    }
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  HWND Window(const wchar_t* name) { return form_->Require(name).Window(); }

  std::unique_ptr<TestForm> form_;
  RealInput input_{[] { PumpPending(); }};
  std::vector<std::wstring> events_, keysTo_, clicks_;
};

TEST_F(ClickFocusTest, EveryClickMovesTheFocusAndTheKeysToTheControlClicked) {
  // Each control is clicked again after others had the focus in between; the frame that
  // holds the check box takes no focus.
  const wchar_t* const order[] = {L"cmbFirst", L"lstFirst",  L"cmbFirst",  L"chkOption", L"cmbSecond",
                                  L"fraGroup", L"lstSecond", L"lstFirst",  L"cmdOk",     L"cmbSecond",
                                  L"chkOption", L"fraGroup", L"lstSecond", L"cmdOk",     L"cmbFirst"};
  const wchar_t* focused = nullptr;
  for (const wchar_t* name : order) {
    SCOPED_TRACE(ToAnsi(std::wstring(L"clicked ") + name));
    events_.clear();
    input_.Click(Window(name));
    std::vector<std::wstring> expected;
    if (std::wstring(name) != L"fraGroup") {
      if (focused) expected.push_back(std::wstring(focused) + L" LostFocus");
      expected.push_back(std::wstring(name) + L" GotFocus");
      focused = name;
    }
    EXPECT_EQ(GetFocus(), Window(focused));
    EXPECT_EQ(events_, expected);

    keysTo_.clear();
    clicks_.clear();
    if (std::wstring(focused) == L"cmdOk") {
      input_.Key(L"space");
      EXPECT_EQ(clicks_, std::vector<std::wstring>{focused}) << "space presses the focused button";
    } else {
      input_.Type(L"x");
      EXPECT_EQ(keysTo_, std::vector<std::wstring>{focused});
    }
  }
}

TEST_F(ClickFocusTest, TabTheDefaultButtonAndAccessKeysKeepWorkingBetweenClicks) {
  using Names = std::vector<std::wstring>;
  input_.Click(Window(L"cmbFirst"));
  events_.clear();
  input_.Key(L"Tab");
  EXPECT_EQ(GetFocus(), Window(L"cmbSecond"));
  EXPECT_EQ(events_, (Names{L"cmbFirst LostFocus", L"cmbSecond GotFocus"}));
  input_.Type(L"x");
  EXPECT_EQ(keysTo_, Names{L"cmbSecond"});

  // Back by the mouse to the control the keyboard left.
  input_.Click(Window(L"cmbFirst"));
  EXPECT_EQ(GetFocus(), Window(L"cmbFirst"));
  keysTo_.clear();
  input_.Type(L"y");
  EXPECT_EQ(keysTo_, Names{L"cmbFirst"});
  clicks_.clear();
  input_.Key(L"Return");
  EXPECT_EQ(clicks_, Names{L"cmdOk"});
  clicks_.clear();
  input_.Key(L"alt+m");
  EXPECT_EQ(clicks_, Names{L"chkOption"}) << "the check box's access key";
}

TEST_F(ClickFocusTest, NoFocusEventReachesTheFormOnceItUnloadsOrIsDestroyed) {
  const struct {
    const char* how;
    std::function<void(std::unique_ptr<TestForm>&)> end;
  } kEnds[] = {{"unloaded", [](std::unique_ptr<TestForm>& form) { form->Unload(); }},
               {"destroyed", [](std::unique_ptr<TestForm>& form) { form.reset(); }}};
  for (const auto& end : kEnds) {
    SCOPED_TRACE(end.how);
    MakeForm();
    input_.Click(Window(L"cmdOk"));
    ASSERT_EQ(GetFocus(), Window(L"cmdOk"));
    events_.clear();
    end.end(form_);
    EXPECT_EQ(events_, std::vector<std::wstring>{});
  }
}

TEST_F(ClickFocusTest, ASwitchToAnotherProgramAndBackKeepsTheFocusWithoutFocusEvents) {
  using Names = std::vector<std::wstring>;
  input_.Click(Window(L"lstFirst"));
  OtherProgramWindow other;
  // The display tells of each switch late and may undo a newer one: a switch is asked for
  // again until it holds.
  auto switchTo = [&](HWND top, const std::function<void()>& ask, const std::function<bool()>& done) {
    return PumpUntil([&] {
      if (GetForegroundWindow() != top) ask();
      return GetForegroundWindow() == top && done();
    });
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    events_.clear();
    ASSERT_TRUE(switchTo(other.Window(), [&] { other.TakeForeground(); }, [] { return GetFocus() == nullptr; }))
        << "the other program takes the focus";
    EXPECT_EQ(events_, Names{}) << "the list keeps the focus while another program has it";
    ASSERT_TRUE(switchTo(form_->Window(), [&] { SetForegroundWindow(form_->Window()); },
                         [&] { return GetFocus() == Window(L"lstFirst"); }))
        << "the focus comes back to the list";
    EXPECT_EQ(events_, Names{});
  }
  // The pair goes on where it was: the list loses the focus to the next control clicked.
  input_.Click(Window(L"cmbFirst"));
  EXPECT_EQ(events_, (Names{L"lstFirst LostFocus", L"cmbFirst GotFocus"}));
  input_.Type(L"x");
  EXPECT_EQ(keysTo_, Names{L"cmbFirst"});
}

}  // namespace
}  // namespace albrix::test
