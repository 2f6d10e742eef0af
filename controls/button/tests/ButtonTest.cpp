/*
 * Tests the vmButton control end to end: each test loads VelmoButton.ocx, creates a control
 * through it and usually sites it in a TestContainer that provides the parent window, ambient
 * properties and an event sink recording every raised event. Input is driven by sending window
 * messages straight to the control's window, and results are read from the recorded events, from
 * Put and Get dispatch calls, from the persistence interfaces and from pixels rendered by
 * ControlPicture. Fixture members are built in declaration order and destroyed in reverse, so the
 * control is released before the container, the library file and the OLE apartment.
 */
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "ControlLibraryFile.h"
#include "ControlPicture.h"
#include "DispatchCalls.h"
#include "OleApartment.h"
#include "PropertyBag.h"
#include "TestContainer.h"
#include "VelmoCommandButton.h"

namespace albrix::test {
namespace {

// Dispatch identifiers of Caption, Enabled and BackColor; names map to consecutive values starting
// at kCaption.
constexpr DISPID kCaption = 0x68030000, kEnabled = 0x68030001, kBackColor = 0x68030002;
// Event identifiers as the type library numbers them; the entry at index 3 of the event interface
// carries identifier 4.
constexpr DISPID kMouseDown = 1, kMouseUp = 3, kClick = 4;

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh control from the loaded library; a null result stops the test before
    // any use.
    control = library.Create(CLSID_vmButton);
    ASSERT_TRUE(control);
  }
  // Default options put the control in run mode, which every click test relies on; any HRESULT
  // other than S_OK fails the test.
  void Site(TestContainer::Options options = {}) { ASSERT_EQ(S_OK, container.Site(control.get(), options)); }
  LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0) {
    // Sent synchronously to the control's own window, so the handler has finished when Send
    // returns.
    return SendMessageW(container.ControlWindow(), message, wp, lp);
  }
  void ClickWithMouse(int x = 10, int y = 10) {
    // A press and release at the same point inside the 81 by 25 client area, which the button
    // counts as one click.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // Counts only Click events among those the container's sink recorded.
  std::size_t Clicks() { return container.Events().Count(kClick); }

  OleApartment ole;
  ControlLibraryFile library{L"VelmoButton.ocx"};
  TestContainer container;
  ComRef<IUnknown> control;
};

TEST_F(ButtonTest, TypeLibraryMakesClickTheFourthEventWithIdentifierFour) {
  ComRef<ITypeLib> typeLib;
  ASSERT_EQ(S_OK, LoadTypeLibEx(L"VelmoButton.ocx", REGKIND_NONE, typeLib.put()));
  ComRef<ITypeInfo> events;
  ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(DIID___vmButton, events.put()));
  FUNCDESC* desc = nullptr;
  // Index 3 is the fourth function of the event interface; its memid, not its position, is the
  // identifier the control raises.
  ASSERT_EQ(S_OK, events->GetFuncDesc(3, &desc));
  EXPECT_EQ(4, desc->memid);
  EXPECT_EQ(0, desc->cParams);
  BSTR name = nullptr, help = nullptr;
  events->GetDocumentation(desc->memid, &name, &help, nullptr, nullptr);
  EXPECT_STREQ(L"Click", name);
  EXPECT_STREQ(L"用户单击了按钮", help);  // the help string survived the trip through code page 936
  SysFreeString(name);
  SysFreeString(help);
  events->ReleaseFuncDesc(desc);

  ComRef<IProvideClassInfo2> info;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IProvideClassInfo2, info.put_void()));
  GUID source{};
  // The default source interface reported through IProvideClassInfo2 must be that same event
  // interface.
  ASSERT_EQ(S_OK, info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source));
  EXPECT_TRUE(IsEqualGUID(DIID___vmButton, source));
}

TEST_F(ButtonTest, MembersAreReachedByTheirIdentifiers) {
  Site();
  const wchar_t* names[] = {L"Caption", L"Enabled", L"BackColor", L"ForeColor"};
  // GetIDsOfNames must give 0x68030000, 0x68030001 and so on in the order of names, so ForeColor
  // gets 0x68030003.
  DISPID expected = 0x68030000;
  for (auto* name : names) {
    DISPID id = 0;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    EXPECT_EQ(S_OK, container.Control()->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id));
    EXPECT_EQ(expected++, id) << "member " << n;
  }
  Variant caption(L"确定");
  EXPECT_EQ(S_OK, Put(container.Control(), kCaption, caption).hr);
  Variant read;
  EXPECT_EQ(S_OK, Get(container.Control(), kCaption, read).hr);
  EXPECT_EQ(L"确定", read.Text());
}

TEST_F(ButtonTest, PutMarksThePropertyChangedForTheHost) {
  Site();
  Variant caption(L"确定"), off(false);
  Put(container.Control(), kCaption, caption);
  Put(container.Control(), kEnabled, off);
  // Each put notifies the host's property sink in call order, and afterwards the control reports
  // itself dirty.
  EXPECT_EQ((std::vector<DISPID>{kCaption, kEnabled}), container.ChangedProperties());
  ComRef<IPersistStreamInit> persist;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IPersistStreamInit, persist.put_void()));
  EXPECT_EQ(S_OK, persist->IsDirty());
}

TEST_F(ButtonTest, EnumeratesItsConnectionPointsAndConnections) {
  Site();
  ComRef<IConnectionPointContainer> points;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IConnectionPointContainer, points.put_void()));
  ComRef<IEnumConnectionPoints> each;
  ASSERT_EQ(S_OK, points->EnumConnectionPoints(each.put()));
  IConnectionPoint* found[3] = {};
  ULONG count = 0;
  // Asking for three with only two available gives S_FALSE and a count of 2: the event interface
  // first, then property notifications.
  EXPECT_EQ(S_FALSE, each->Next(3, found, &count));
  ASSERT_EQ(2u, count);
  IID iids[2] = {};
  for (ULONG i = 0; i < count; ++i) {
    found[i]->GetConnectionInterface(&iids[i]);
    found[i]->Release();
  }
  EXPECT_TRUE(IsEqualIID(DIID___vmButton, iids[0]));
  EXPECT_TRUE(IsEqualIID(IID_IPropertyNotifySink, iids[1]));

  ComRef<IConnectionPoint> events;
  ASSERT_EQ(S_OK, points->FindConnectionPoint(DIID___vmButton, events.put()));
  ComRef<IEnumConnections> connections;
  ASSERT_EQ(S_OK, events->EnumConnections(connections.put()));
  CONNECTDATA data{};
  ASSERT_EQ(S_OK, connections->Next(1, &data, nullptr));
  // The container's event sink is the only connection, compared as the IUnknown reached through
  // its IDispatch base.
  EXPECT_EQ(static_cast<IUnknown*>(static_cast<IDispatch*>(&container.Events())), data.pUnk);
  // Next hands out an added reference, which the test releases before asking again.
  data.pUnk->Release();
  EXPECT_EQ(S_FALSE, connections->Next(1, &data, nullptr));
}

TEST_F(ButtonTest, MouseDownAndUpOnTheButtonRaiseClickAsEventFour) {
  Site();
  ASSERT_TRUE(IsWindow(container.ControlWindow()));
  EXPECT_EQ(container.Window(), GetParent(container.ControlWindow()));
  ClickWithMouse(12, 7);
  const auto& events = container.Events().Events();
  // One click raises exactly MouseDown, MouseUp and Click, in that order.
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ(kMouseDown, events[0].id);
  EXPECT_EQ(kMouseUp, events[1].id);
  EXPECT_EQ(kClick, events[2].id);
  EXPECT_TRUE(events[2].args.empty());
  // Mouse events carry button, shift, x and y; the position arrives in client pixels as floats, so
  // the click at (12, 7) reads back as 12.0 and 7.0.
  ASSERT_EQ(4u, events[0].args.size());
  EXPECT_EQ(1, events[0].args[0].iVal);  // left button
  EXPECT_FLOAT_EQ(12.0f, events[0].args[2].fltVal);
  EXPECT_FLOAT_EQ(7.0f, events[0].args[3].fltVal);
}

TEST_F(ButtonTest, MouseEventArgumentsArriveByReference) {
  Site();
  std::vector<VARTYPE> types;
  container.Events().handler = [&](DISPID id, DISPPARAMS& params) {
    if (id != kMouseDown) return;
    // DISPPARAMS holds arguments in reverse, so walking from the last index down yields them in
    // declaration order.
    for (UINT i = params.cArgs; i-- > 0;) types.push_back(V_VT(&params.rgvarg[i]));
    *V_I2REF(&params.rgvarg[3]) = 7;  // a handler may write its arguments
  };
  ClickWithMouse();
  EXPECT_EQ((std::vector<VARTYPE>{VT_I2 | VT_BYREF, VT_I2 | VT_BYREF, VT_R4 | VT_BYREF, VT_R4 | VT_BYREF}), types);
  // rgvarg[3] is the first declared argument, the button, so the 7 written there appears in the
  // recorded event as args[0].
  EXPECT_EQ(7, container.Events().Events()[0].args[0].iVal);
}

TEST_F(ButtonTest, ClickHandlerMayCloseAndReleaseTheButton) {
  Site();
  HWND window = container.ControlWindow();
  container.Events().handler = [&](DISPID id, DISPPARAMS&) {
    if (id != kClick) return;
    container.Unsite();  // the host unloads the form from its click handler
    control.reset();
  };
  // Space down and up raise Click from inside the key-up handler, which destroys the window and
  // drops the last reference before the messages return.
  SendMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(window, WM_KEYUP, VK_SPACE, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(control);
}

TEST_F(ButtonTest, CloseDestroysTheWindowAndTheButtonCanBeActivatedAgain) {
  Site();
  HWND first = container.ControlWindow();
  // Closing without saving destroys the in-place window; DoVerb then builds a new one in a 60 by
  // 20 rectangle, and a click inside it still counts.
  ASSERT_EQ(S_OK, container.OleObject()->Close(OLECLOSE_NOSAVE));
  EXPECT_FALSE(IsWindow(first));
  RECT pos{0, 0, 60, 20};
  ASSERT_EQ(S_OK, container.OleObject()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &container, 0,
                                                container.Window(), &pos));
  EXPECT_TRUE(IsWindow(container.ControlWindow()));
  ClickWithMouse();
  EXPECT_EQ(1u, Clicks());
}

TEST_F(ButtonTest, MouseActivationMakesTheButtonTheActiveObjectAndFocusIsReported) {
  Site();
  EXPECT_FALSE(container.ActiveObject());
  // A left-click mouse activation must make the button register itself with the container as the
  // active object.
  Send(WM_MOUSEACTIVATE, WPARAM(container.Window()), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  ComRef<IOleInPlaceActiveObject> active;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IOleInPlaceActiveObject, active.put_void()));
  EXPECT_EQ(active.get(), container.ActiveObject());
  const int before = container.FocusChanges();
  Send(WM_SETFOCUS);
  Send(WM_KILLFOCUS);
  // Gaining and losing focus each report one change to the container.
  EXPECT_EQ(before + 2, container.FocusChanges());
}

TEST_F(ButtonTest, ReleasingTheMouseOutsideDoesNotClick) {
  Site();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  // Moving to x 500, beyond the client width, unpresses the button, so the release raises MouseUp
  // but no Click.
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 10));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(500, 10));
  EXPECT_EQ(0u, Clicks());
}

TEST_F(ButtonTest, SpaceClicksWhenReleased) {
  Site();
  Send(WM_KEYDOWN, VK_SPACE);
  // Space down only presses; Click comes on key up.
  EXPECT_EQ(0u, Clicks());
  Send(WM_KEYUP, VK_SPACE);
  EXPECT_EQ(1u, Clicks());
}

struct EnterCase {
  // isDefault sets the ambient display-as-default; clicks is the Click count expected from one
  // Enter press.
  bool isDefault;
  std::size_t clicks;
};

class ButtonEnterTest : public ButtonTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(ButtonEnterTest, EnterClicksOnlyTheDefaultButton) {
  TestContainer::Options options;
  options.displayAsDefault = GetParam().isDefault;
  Site(options);
  // Enter sent to the button itself clicks only when it is the default.
  Send(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(GetParam().clicks, Clicks());
  // The container routes Enter pressed elsewhere on its form to the default button.
  ComRef<IOleControl> ole;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IOleControl, ole.put_void()));
  MSG enter{container.Window(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  // The mnemonic path returns S_OK only when it took the Enter, and doubles the count for the
  // default button: 1 becomes 2, while 0 stays 0.
  EXPECT_EQ(GetParam().isDefault ? S_OK : S_FALSE, ole->OnMnemonic(&enter));
  EXPECT_EQ(GetParam().clicks * 2, Clicks());
}

INSTANTIATE_TEST_SUITE_P(DefaultOrNot, ButtonEnterTest, ::testing::Values(EnterCase{true, 1}, EnterCase{false, 0}),
                         [](const auto& info) { return info.param.isDefault ? "Default" : "NotDefault"; });

TEST_F(ButtonTest, DefaultButtonFollowsTheAmbientProperty) {
  Site();
  // Before the ambient changes, Enter does nothing; afterwards the same key clicks once, since the
  // ambient is read at each key.
  Send(WM_KEYDOWN, VK_RETURN);
  container.SetDisplayAsDefault(true);
  Send(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(1u, Clicks());
  // The dialog code now carries DLGC_DEFPUSHBUTTON, the flag dialog navigation uses to find the
  // default button.
  EXPECT_TRUE(Send(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, DesignModeRaisesNoEventsUntilRunMode) {
  TestContainer::Options options;
  options.userMode = false;
  Site(options);
  ClickWithMouse();
  Send(WM_KEYDOWN, VK_SPACE);
  Send(WM_KEYUP, VK_SPACE);
  // In design mode neither mouse nor keys raise any event, not even MouseDown.
  EXPECT_TRUE(container.Events().Events().empty());
  // Changing the ambient user mode takes effect at the next input without siting the control
  // again.
  container.SetUserMode(true);
  ClickWithMouse();
  EXPECT_EQ(1u, Clicks());
}

TEST_F(ButtonTest, DisabledButtonDoesNotClick) {
  Site();
  Variant off(false);
  // Disabled, both the mouse path and the Space path stay silent.
  ASSERT_EQ(S_OK, Put(container.Control(), kEnabled, off).hr);
  ClickWithMouse();
  Send(WM_KEYDOWN, VK_SPACE);
  Send(WM_KEYUP, VK_SPACE);
  EXPECT_EQ(0u, Clicks());
}

TEST_F(ButtonTest, FrozenEventsAreNotRaised) {
  Site();
  ComRef<IOleControl> ole;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IOleControl, ole.put_void()));
  ole->FreezeEvents(TRUE);
  ClickWithMouse();
  EXPECT_EQ(0u, Clicks());
  // Events are dropped while frozen, not queued: after unfreezing, a single fresh click makes the
  // count 1, not 2.
  ole->FreezeEvents(FALSE);
  ClickWithMouse();
  EXPECT_EQ(1u, Clicks());
}

TEST_F(ButtonTest, InvalidColourRaisesErrorWithSourceAndDescription) {
  Site();
  Variant bad(long(0x800000FF));  // no such system colour
  // A colour that does not translate fails the put with DISP_E_EXCEPTION and fills the exception
  // info with its scode, source and description.
  CallResult call = Put(container.Control(), kBackColor, bad);
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(SCODE(0x800A017C), call.scode);  // error 380
  EXPECT_EQ(L"vmButton", call.source);
  EXPECT_EQ(L"无效的属性值", call.description);
  ComRef<ISupportErrorInfo> support;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_ISupportErrorInfo, support.put_void()));
  // The control declares error info support for its dispatch interface, so clients know to fetch
  // the details.
  EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(IID__vmButton));
}

TEST_F(ButtonTest, PropertiesSurviveAPropertyBag) {
  Site();
  Variant caption(L"取消"), off(false), red(long(RGB(255, 0, 0)));
  Put(container.Control(), kCaption, caption);
  Put(container.Control(), kEnabled, off);
  Put(container.Control(), kBackColor, red);
  ComRef<IPersistPropertyBag> persist;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IPersistPropertyBag, persist.put_void()));
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  ASSERT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
  ASSERT_TRUE(bag->Find(L"Caption"));
  EXPECT_STREQ(L"取消", V_BSTR(bag->Find(L"Caption")));
  EXPECT_EQ(RGB(255, 0, 0), COLORREF(V_I4(bag->Find(L"BackColor"))));

  // Unsiting lets the same container host a second control, which receives the saved bag through
  // Options.saved when sited.
  container.Unsite();
  ComRef<IUnknown> second = library.Create(CLSID_vmButton);
  TestContainer::Options options;
  options.saved = bag.get();
  ASSERT_EQ(S_OK, container.Site(second.get(), options));
  Variant readCaption, readEnabled, readColor;
  Get(container.Control(), kCaption, readCaption);
  Get(container.Control(), kEnabled, readEnabled);
  Get(container.Control(), kBackColor, readColor);
  EXPECT_EQ(L"取消", readCaption.Text());
  EXPECT_EQ(VARIANT_FALSE, readEnabled.boolVal);
  EXPECT_FALSE(IsWindowEnabled(container.ControlWindow()));  // loaded before its window was made
  EXPECT_EQ(long(RGB(255, 0, 0)), readColor.lVal);
}

TEST_F(ButtonTest, NewButtonSavesItsDefaults) {
  Site();
  ComRef<IPersistPropertyBag> persist;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IPersistPropertyBag, persist.put_void()));
  auto bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  ASSERT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
  // A fresh button writes all four properties even at their defaults; BackColor is 0x8000000F, the
  // value kButtonFace holds in the control.
  EXPECT_EQ(4u, bag->Count());
  EXPECT_EQ(VARIANT_TRUE, V_BOOL(bag->Find(L"Enabled")));
  EXPECT_EQ(long(0x8000000F), V_I4(bag->Find(L"BackColor")));
}

TEST_F(ButtonTest, PropertiesSurviveAStream) {
  Site();
  Variant caption(L"下一步");
  Put(container.Control(), kCaption, caption);
  ComRef<IPersistStreamInit> persist;
  ASSERT_EQ(S_OK, control->QueryInterface(IID_IPersistStreamInit, persist.put_void()));
  EXPECT_EQ(S_OK, persist->IsDirty());
  ComRef<IStream> stream;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, stream.put()));
  // Saving with clear-dirty TRUE resets the dirty state the earlier put set, so IsDirty turns to
  // S_FALSE.
  ASSERT_EQ(S_OK, persist->Save(stream.get(), TRUE));
  EXPECT_EQ(S_FALSE, persist->IsDirty());

  ComRef<IUnknown> second = library.Create(CLSID_vmButton);
  ComRef<IPersistStreamInit> load;
  ASSERT_EQ(S_OK, second->QueryInterface(IID_IPersistStreamInit, load.put_void()));
  LARGE_INTEGER zero{};
  // Save leaves the stream position at the end, so it is rewound before Load.
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(S_OK, load->Load(stream.get()));
  ComRef<IDispatch> dispatch = second.As<IDispatch>(IID_IDispatch);
  Variant read;
  Get(dispatch.get(), kCaption, read);
  EXPECT_EQ(L"下一步", read.Text());
}

TEST_F(ButtonTest, TheCaptionsAccessKeyClicksAnEnabledButtonInRunMode) {
  Site();
  // The first caption marks C as its access key; the doubled ampersand in the last stands for a
  // literal one and marks no key.
  Variant cancel(L"取消(&C)"), off(false), noKey(L"A&&B");
  ASSERT_EQ(S_OK, Put(container.Control(), kCaption, cancel).hr);
  auto oleControl = control.As<IOleControl>(IID_IOleControl);
  CONTROLINFO info{};
  info.cb = sizeof(CONTROLINFO);
  ASSERT_EQ(S_OK, oleControl->GetControlInfo(&info));
  // cAccel is the number of keys the control gives the container to route back to it: one for the
  // marked letter.
  EXPECT_EQ(1, info.cAccel);
  MSG other{container.Window(), WM_SYSKEYDOWN, 'X', 0, 0, {}};
  // A letter that is not the access key is declined with S_FALSE and raises nothing.
  EXPECT_EQ(S_FALSE, oleControl->OnMnemonic(&other));
  MSG key{container.Window(), WM_SYSKEYDOWN, 'C', 0, 0, {}};
  EXPECT_EQ(S_OK, oleControl->OnMnemonic(&key));
  EXPECT_EQ(1u, Clicks());
  ASSERT_EQ(S_OK, Put(container.Control(), kEnabled, off).hr);
  // Once disabled, the key raises no Click, whatever OnMnemonic returns.
  oleControl->OnMnemonic(&key);
  EXPECT_EQ(1u, Clicks());
  // A caption without a marked key takes the key away.
  ASSERT_EQ(S_OK, Put(container.Control(), kCaption, noKey).hr);
  ASSERT_EQ(S_OK, oleControl->GetControlInfo(&info));
  EXPECT_EQ(0, info.cAccel);
}

// ---- drawing

int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

TEST_F(ButtonTest, DrawsARoundedFaceWithBorderInTheContainerColour) {
  Site();
  // Renders the control at 81 by 25 into a bitmap that the test reads pixel by pixel; Drawn must
  // be S_OK before any pixel is trusted.
  ControlPicture picture(control.get(), 81, 25);
  ASSERT_EQ(S_OK, picture.Drawn());
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), picture.At(0, 0));  // the rounded corner shows the container
  EXPECT_LT(Brightness(picture.At(0, 12)), Brightness(GetSysColor(COLOR_BTNFACE)));  // the border
  EXPECT_GT(Brightness(picture.At(4, 3)), Brightness(picture.At(4, 21)));  // light at the top
  EXPECT_GT(picture.CountOf(GetSysColor(COLOR_BTNTEXT), RECT{10, 3, 71, 22}), 5);  // the caption
}

TEST_F(ButtonTest, DrawsInItsBackColourAndPushedInWhilePressed) {
  Site();
  Variant red(long(RGB(200, 0, 0)));
  Put(container.Control(), kBackColor, red);
  COLORREF top, pressedTop;
  {
    ControlPicture picture(control.get(), 81, 25);
    // Row 22 is near the bottom, where the raised gradient ends close to the back colour itself,
    // so red still dominates.
    COLORREF bottom = picture.At(4, 22);
    EXPECT_GT(GetRValue(bottom), 150);
    EXPECT_LT(GetGValue(bottom), 40);
    // Row 2 is near the top: light when raised, darker when pressed.
    top = picture.At(4, 2);
  }
  // A button down with no release leaves the button pressed for the second picture.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  {
    ControlPicture picture(control.get(), 81, 25);
    pressedTop = picture.At(4, 2);
  }
  Send(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_LT(Brightness(pressedTop), Brightness(top));
}

TEST_F(ButtonTest, CaptionIsDrawnInTheAmbientFont) {
  auto ink = [&](int points) {
    TestContainer::Options options;
    options.fontPoints = points;
    Site(options);
    // Sites the same control again with the given ambient point size and counts pixels drawn in
    // the text colour.
    return ControlPicture(control.get(), 160, 40).CountOf(GetSysColor(COLOR_BTNTEXT), RECT{0, 0, 160, 40});
  };
  int small = ink(9);
  int large = ink(20);
  EXPECT_GT(small, 5);
  // Going from 9 to 20 points must more than double the ink.
  EXPECT_GT(large, small * 2);
}

// The ampersand that marks the access key is not drawn: the key's character is underlined.
TEST_F(ButtonTest, TheAccessKeysAmpersandIsNotDrawnButTheKeyIsUnderlined) {
  Site();
  // The box round the caption's dark pixels inside the border.
  auto inkBox = [&](const wchar_t* caption) {
    Variant text(caption);
    Put(container.Control(), kCaption, text);
    ControlPicture picture(control.get(), 81, 25);
    // The box starts inverted, left and top at the far edges and right and bottom at zero, so the
    // first dark pixel found sets all four.
    RECT box{81, 25, 0, 0};
    // Only pixels at least three in from every edge are scanned, which keeps the border out;
    // brightness below 400 out of 765 counts as ink.
    for (int y = 3; y < 22; ++y)
      for (int x = 3; x < 78; ++x)
        if (Brightness(picture.At(x, y)) < 400) {
          box.left = std::min<LONG>(box.left, x), box.right = std::max<LONG>(box.right, x + 1);
          box.top = std::min<LONG>(box.top, y), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  };
  const RECT plain = inkBox(L"C"), marked = inkBox(L"&C"), literal = inkBox(L"&&C");
  EXPECT_LE(marked.right - marked.left, plain.right - plain.left + 2);  // no ampersand beside it
  EXPECT_GT(marked.bottom, plain.bottom);                               // the underline below it
  EXPECT_GT(literal.right - literal.left, plain.right - plain.left + 3);  // "&&" shows one
}

TEST_F(ButtonTest, DefaultButtonHasAHighlightedBorder) {
  TestContainer::Options options;
  options.displayAsDefault = true;
  Site(options);
  ControlPicture picture(control.get(), 81, 25);
  // Both of the two outer columns at mid height must be the highlight colour, which only the
  // two-pixel default border gives.
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), picture.At(0, 12));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), picture.At(1, 12));
}

}  // namespace
}  // namespace albrix::test
