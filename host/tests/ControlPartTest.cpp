// Hosting a real control library from the program folder: the command button.
#include <gtest/gtest.h>
#include <ole2.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ComRef.h"
#include "ControlPart.h"
#include "GuiObjectCount.h"
#include "PictureBox.h"
#include "TestForm.h"
#include "support/DesignText.h"

namespace albrix::test {
namespace {

// Design text for every test here. The two elements of the cmdItem array and the label sit inside
// pbxPanel through "In = pbxPanel". Lines that start with a dot are the control's own saved
// properties. cmdHidden starts invisible, and cmdMissing names a library that is not present, so
// its part loads absent.
const std::wstring kDesign =
    FormText(L"frmTest", 400, 200) +
    PartText(L"pbxPanel PictureBox", 0, 0, 400, 120, L"AutoRedraw = True\n") +
    PartText(L"lblNote Label", 10, 60, 200, 20, L"In = pbxPanel\nBackStyle = 0\nCaption = 说明\n") +
    PartText(L"cmdItem(0) VelmoCommandButton.vmButton", 10, 10, 100, 30,
             L"In = pbxPanel\nTag = first\n.Caption = 第一个\n") +
    PartText(L"cmdItem(1) VelmoCommandButton.vmButton", 120, 10, 100, 30,
             L"In = pbxPanel\nToolTipText = 第二个$按钮\n.Caption = 第二个\n.Enabled = True\n") +
    PartText(L"cmdHidden VelmoCommandButton.vmButton", 10, 150, 80, 30, L"Visible = False\n") +
    PartText(L"cmdMissing NoSuchLibrary.vmNothing", 100, 150, 80, 30);

// Each test gets a fresh form built from kDesign after OLE is initialized. TearDown destroys the
// form first, so its controls are released before OleUninitialize.
class ControlPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    form_ = std::make_unique<TestForm>(kDesign.c_str());
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  // Index of an element of the cmdItem array; only 0 and 1 exist in kDesign.
  ControlPart& Button(int index) { return form_->Get<ControlPart>(L"cmdItem", index); }
  std::unique_ptr<TestForm> form_;
};

// Sends, rather than posts, a left press and release at client point (5, 5). The control has
// therefore handled both, and raised any Click, before this returns.
void Click(HWND window) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Reads a member through the part's Get and copies the BSTR using its stored length. A failed call
// or a non-string result yields "?", so the comparison fails visibly.
std::wstring Text(ControlPart& part, const wchar_t* member) {
  VARIANT v;
  VariantInit(&v);
  if (FAILED(part.Get(member, &v)) || V_VT(&v) != VT_BSTR) return L"?";
  std::wstring text(V_BSTR(&v), SysStringLen(V_BSTR(&v)));
  VariantClear(&v);
  return text;
}

// Reads or writes a member through the extender the control's site hands out.
HRESULT ExtenderCall(ControlPart& part, const wchar_t* member, WORD flags, VARIANT* value) {
  ComRef<IDispatch> extender;
  *extender.put() = part.Extender();
  LPOLESTR name = const_cast<LPOLESTR>(member);
  DISPID id;
  // The name is resolved to a DISPID first; an unknown name returns that failure without calling
  // Invoke.
  HRESULT hr = extender->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  DISPID put = DISPID_PROPERTYPUT;
  // A property put must pass the value as its one argument, named DISPID_PROPERTYPUT. A get passes
  // no arguments and receives its result in value instead.
  DISPPARAMS params = flags == DISPATCH_PROPERTYPUT ? DISPPARAMS{value, &put, 1, 1} : DISPPARAMS{};
  return extender->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                          flags == DISPATCH_PROPERTYPUT ? nullptr : value, nullptr, nullptr);
}

// The button from the library has a live window whose parent is pbxPanel's window, as its In line
// asks. Button(1)'s client area matches its design size of 100 by 30.
TEST_F(ControlPartTest, ControlsComeFromTheLibraryInTheProgramFolderAndAreActiveInTheirContainer) {
  form_->Show();
  ASSERT_TRUE(Button(0).Present());
  ASSERT_TRUE(IsWindow(Button(0).Window()));
  EXPECT_EQ(GetParent(Button(0).Window()), form_->Require(L"pbxPanel").Window());
  RECT r;
  GetClientRect(Button(1).Window(), &r);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 30);
  EXPECT_TRUE(IsWindowVisible(Button(1).Window()));
  // "Visible = False" in the design keeps cmdHidden's window hidden even after the form is shown.
  EXPECT_FALSE(IsWindowVisible(form_->Require(L"cmdHidden").Window()));
}

TEST_F(ControlPartTest, AControlArrayRoutesClickWithTheElementIndex) {
  std::vector<int> clicked;
  // One handler serves the whole array, and e.part.Index() tells which element fired. Clicks on 1,
  // 0, 1 must therefore record exactly that order.
  form_->On(L"cmdItem", L"Click", [&](PartEvent& e) { clicked.push_back(e.part.Index()); });
  form_->Show();
  Click(Button(1).Window());
  Click(Button(0).Window());
  Click(Button(1).Window());
  EXPECT_EQ(clicked, (std::vector<int>{1, 0, 1}));
}

TEST_F(ControlPartTest, SavedPropertiesArriveThroughThePropertyBag) {
  form_->Show();
  // The captions come from the ".Caption" lines handed to the control when it loads, and are read
  // back from the control itself.
  EXPECT_EQ(Text(Button(0), L"Caption"), L"第一个");
  EXPECT_EQ(Text(Button(1), L"Caption"), L"第二个");
}

TEST_F(ControlPartTest, ExtenderTagAndVisibleBelongToTheHost) {
  form_->Show();
  VARIANT v;
  VariantInit(&v);
  // Tag is a plain design line, so the host's extender answers it with "first".
  ASSERT_EQ(ExtenderCall(Button(0), L"Tag", DISPATCH_PROPERTYGET, &v), S_OK);
  ASSERT_EQ(V_VT(&v), VT_BSTR);
  EXPECT_STREQ(V_BSTR(&v), L"first");
  VariantClear(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocString(L"新标记");
  // Writing through the extender must change the host's own record, which Tag() reads back.
  ASSERT_EQ(ExtenderCall(Button(0), L"Tag", DISPATCH_PROPERTYPUT, &v), S_OK);
  VariantClear(&v);
  EXPECT_EQ(Button(0).Tag(), L"新标记");

  // v was cleared above, so it can be refilled as a bool without leaking the old string.
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = VARIANT_FALSE;
  // Hiding through the extender hides the control's window, and the get that follows reports the
  // new value.
  ASSERT_EQ(ExtenderCall(Button(1), L"Visible", DISPATCH_PROPERTYPUT, &v), S_OK);
  EXPECT_FALSE(IsWindowVisible(Button(1).Window()));
  ASSERT_EQ(ExtenderCall(Button(1), L"Visible", DISPATCH_PROPERTYGET, &v), S_OK);
  EXPECT_EQ(V_BOOL(&v), VARIANT_FALSE);

  // A member the host does not add is the control's own.
  ASSERT_EQ(ExtenderCall(Button(1), L"Caption", DISPATCH_PROPERTYGET, &v), S_OK);
  ASSERT_EQ(V_VT(&v), VT_BSTR);
  EXPECT_STREQ(V_BSTR(&v), L"第二个");
  VariantClear(&v);
}

TEST_F(ControlPartTest, TheControlLeftIsUIDeactivatedSoItActivatesAgainWhenItIsBack) {
  form_->Show();
  // A control left active by its own state would not tell the form when it is activated
  // again: the form's record would stay on the control before it.
  const int order[] = {0, 1, 0, 1, 1, 0};
  // The order focuses element 1 twice in a row and returns to each element after leaving it. It
  // therefore checks both a repeated focus and a reactivation.
  for (int index : order) {
    SCOPED_TRACE(index);
    Button(index).SetFocus();
    EXPECT_EQ(form_->ActiveControl(), &Button(index));
  }
}

TEST_F(ControlPartTest, AControlWhoseLibraryIsMissingIsAbsentAndCallsToItFail) {
  form_->Show();
  ControlPart& missing = form_->Get<ControlPart>(L"cmdMissing");
  // The form still loads. The part whose library cannot be found has no window, and calls through
  // it return a failure code.
  EXPECT_FALSE(missing.Present());
  EXPECT_EQ(missing.Window(), nullptr);
  VARIANT v;
  VariantInit(&v);
  EXPECT_TRUE(FAILED(missing.Get(L"Caption", &v)));
}

TEST_F(ControlPartTest, LoadingAndUnloadingAgainLeaksNoWindowsOrDrawingObjects) {
  auto cycle = [] {
    TestForm form(kDesign.c_str());
    form.Show();
    // A full synchronous repaint of the form and all its children makes every part draw, so the
    // objects used for painting are counted too.
    RedrawWindow(form.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    form.Unload();
  };
  cycle();  // classes, fonts and libraries that stay for the thread are made once
  cycle();
  GuiObjectCount before = GuiObjectCount::Now();
  // A count of zero would mean the counter reads nothing, and the comparisons below would pass
  // without meaning.
  ASSERT_GT(before.gdi, 0u);
  for (int i = 0; i < 10; ++i) cycle();
  GuiObjectCount after = GuiObjectCount::Now();
  // The platform keeps a device context or two in its caches; a leak of one object per
  // load would show as ten.
  EXPECT_LE(after.gdi, before.gdi + 2);
  // Window handles get no slack: ten cycles must leave the user-object count where it was.
  EXPECT_LE(after.user, before.user);
}

// A host that is not a form, as a control that hosts controls of its own is.
class PlainHost : public PartHost {
 public:
  // A visible popup STATIC window of 200 by 100 pixels is the parent for whatever is created in
  // this host. The destructor destroys it.
  PlainHost()
      : window_(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr)) {}
  ~PlainHost() { DestroyWindow(window_); }
  HWND Window() const override { return window_; }
  const FontSpec& Font() const override { return font_; }
  COLORREF BackColor() const override { return RGB(255, 255, 255); }
  std::vector<std::wstring> events;

 protected:
  // Instead of running handlers, the host records each event as "name.event" in events, for the
  // tests to compare.
  void Dispatch(Part& part, const std::wstring& event, DISPPARAMS&) override { events.push_back(part.Name() + L"." + event); }

 private:
  HWND window_;
  FontSpec font_;
};

TEST_F(ControlPartTest, ControlsCanBeHostedOutsideAForm) {
  PlainHost host;
  DesignData design = DesignData::Parse(LR"(Part cmdInner VelmoCommandButton.vmButton
Left = 10
Top = 10
Width = 80
Height = 24
.Caption = 内部
)");
  // The part is built straight from the first parsed design entry and this host, with no form
  // involved. Create makes its window. Destroy runs before host leaves scope, so the control goes
  // before its parent window.
  ControlPart button(host, design.parts[0], nullptr);
  button.Create();
  ASSERT_TRUE(IsWindow(button.Window()));
  EXPECT_EQ(GetParent(button.Window()), host.Window());
  EXPECT_EQ(Text(button, L"Caption"), L"内部");
  // A click on the hosted control must reach the host's Dispatch as the control's Click event.
  Click(button.Window());
  ASSERT_FALSE(host.events.empty());
  EXPECT_EQ(host.events.back(), L"cmdInner.Click");
  button.Destroy();
}

// A runtime part whose message handling fails on hit testing.
class FailingPictureBox : public PictureBox {
 public:
  using PictureBox::PictureBox;

 protected:
  // Throws only on WM_NCHITTEST; every other message goes to the picture box as usual.
  LRESULT Handle(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_NCHITTEST) throw std::runtime_error("hit testing failed");
    return PictureBox::Handle(message, wp, lp);
  }
};

TEST_F(ControlPartTest, WhatARuntimePartsHandlingThrowsStaysInItsWindowProcedure) {
  PlainHost host;
  DesignData design = DesignData::Parse(L"Part pbxFailing PictureBox\nLeft = 0\nTop = 0\nWidth = 80\nHeight = 40\n");
  FailingPictureBox box(host, design.parts[0], nullptr);
  box.Create();
  RECT r;
  // WM_NCHITTEST carries screen coordinates, hence the window rectangle. The point tested is 5
  // pixels in from the top left corner.
  GetWindowRect(box.Window(), &r);
  EXPECT_EQ(SendMessageW(box.Window(), WM_NCHITTEST, 0, MAKELPARAM(r.left + 5, r.top + 5)), HTCLIENT)
      << "the default handling answers";
  // Events recorded while the part was created or hit-tested are dropped, so only the click's own
  // events are compared.
  host.events.clear();
  Click(box.Window());
  EXPECT_EQ(host.events, (std::vector<std::wstring>{L"pbxFailing.MouseDown", L"pbxFailing.MouseUp", L"pbxFailing.Click"}))
      << "the part handles the next messages";
  box.Destroy();
}

TEST_F(ControlPartTest, UnloadingReleasesTheControls) {
  form_->Show();
  // The handle is saved before Unload, so IsWindow can show afterwards whether the window was
  // destroyed.
  HWND button = Button(0).Window();
  form_->Unload();
  EXPECT_FALSE(IsWindow(button));
}

}  // namespace
}  // namespace albrix::test
