// Taking over the thread's tooltip window: arming and disarming, each on a fresh thread, and
// the messages of a taken-over window.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "BubbleLook.h"
#include "BubbleRegion.h"
#include "ControlLibraryFile.h"
#include "DispatchCalls.h"
#include "GuiObjectCount.h"
#include "OleApartment.h"
#include "TestContainer.h"
#include "TooltipInterfaces.h"

namespace albrix::test {
namespace {

// Loads the tooltip control from its library, arms it through the kSetTooltip dispatch method with
// a thread's identifier, and watches whether the procedure of a window of the VBBubble class is
// replaced. Replaced compares the window's procedure with its class's; OnFreshThread gives each
// test a new thread inside an OleApartment, so no earlier arming carries over. Only one instance
// holds the window at a time: a second Arm answers false until the holder disarms or is released,
// and disarming restores the procedure unless another subclasser sits above it. TakenOverTest
// keeps one sited, armed instance and sends placement, show, erase and paint messages to the
// window to see what its taken-over procedure changes.
constexpr DISPID kSetTooltip = 0x6003001A, kUnTooltips = 0x6003001B, kShape = 0x68030016,
                 kBackColor = 0x6803000E, kIconPosition = 0x6803000A, kSkinPlan = 0x68030006,
                 kBorderStyle = 0x6803000F, kTransparence = 0x68030017, kToolBoxX = 0x68030009,
                 kToolBoxY = 0x68030008, kToolBoxHeight = 0x68030004, kToolBoxWidth = 0x68030003;
// The flags whose placement the taken-over window computes; calls with other flags pass untouched.
constexpr UINT kPlacing = SWP_NOZORDER | SWP_NOACTIVATE;

// A top-level popup window class registered for one scope, the way the runtime's is.
class WindowClass {
 public:
  // DefWindowProcA as the class procedure, so any replacement shows up in Replaced; a failed
  // registration is not checked.
  explicit WindowClass(const char* name) : name_(name) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
  }
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;
  // Each test declares its WindowClass before its windows and instances, so the class outlives
  // them.
  ~WindowClass() { UnregisterClassA(name_, GetModuleHandleA(nullptr)); }
  HWND Create() const {
    // A zero-size topmost tool popup that stays hidden unless a test shows it.
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, name_, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }

 private:
  const char* name_;
};

// Whether the window's procedure is another than its class's.
bool Replaced(HWND window) {
  return static_cast<ULONG_PTR>(GetWindowLongPtrA(window, GWLP_WNDPROC)) != GetClassLongPtrA(window, GCLP_WNDPROC);
}

void OnFreshThread(const std::function<void()>& body) {
  // join returns only when the body has finished, so the references captured by the lambda stay
  // valid.
  std::thread thread([&] {
    OleApartment ole;
    body();
  });
  thread.join();
}

// One tooltip instance on the calling thread.
class Tip {
 public:
  explicit Tip(ControlLibraryFile& library) : control_(library.Create(CLSID_vmTooltip)) {
    // Every later call on this Tip goes through this IDispatch.
    control_->QueryInterface(IID_IDispatch, dispatch_.put_void());
  }
  bool Arm(DWORD thread) {
    long id = static_cast<long>(thread);
    Variant arg, answer;
    // The thread identifier is passed by reference as a long.
    arg.vt = VT_I4 | VT_BYREF;
    arg.plVal = &id;
    EXPECT_EQ(S_OK, Invoke(dispatch_.get(), kSetTooltip, DISPATCH_METHOD, &arg, 1, &answer).hr);
    // Anything but a VT_BOOL true, including a failed call, counts as not armed.
    return answer.vt == VT_BOOL && answer.boolVal == VARIANT_TRUE;
  }
  // The result is not checked; tests read the window's procedure instead.
  void Disarm() { Invoke(dispatch_.get(), kUnTooltips, DISPATCH_METHOD, nullptr, 0, nullptr); }
  void Set(DISPID id, long value) {
    Variant v(value);
    EXPECT_EQ(S_OK, Put(dispatch_.get(), id, v).hr) << std::hex << id;
  }
  void Release() {
    // Releasing the last reference terminates the instance, which also disarms it.
    dispatch_.reset();
    control_.reset();
  }

 private:
  ComRef<IUnknown> control_;
  ComRef<IDispatch> dispatch_;
};

TEST(TooltipArmingTest, WithTheBubbleWindowThereArmingTakesItAndDisarmingGivesItBack) {
  OnFreshThread([] {
    WindowClass bubbleClass("VBBubble");
    HWND bubble = bubbleClass.Create();
    ControlLibraryFile library(L"VelmoTooltip.ocx");
    Tip first(library);
    EXPECT_TRUE(first.Arm(GetCurrentThreadId()));
    EXPECT_TRUE(Replaced(bubble));
    Tip second(library);
    // The first instance still holds the window, so the second is refused.
    EXPECT_FALSE(second.Arm(GetCurrentThreadId()));
    first.Disarm();
    EXPECT_FALSE(Replaced(bubble));
    EXPECT_TRUE(first.Arm(GetCurrentThreadId()));
    EXPECT_TRUE(Replaced(bubble));
    first.Release();  // terminating disarms
    EXPECT_FALSE(Replaced(bubble));
    second.Release();
    DestroyWindow(bubble);
  });
}

// A procedure another part of the program sets on the bubble window above ours.
WNDPROC g_beneath = nullptr;
// Counts messages that pass through the other subclasser, to show whether it is still in the
// chain.
int g_otherCalls = 0;
LRESULT CALLBACK OtherSubclasser(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  ++g_otherCalls;
  // Forwards to the procedure it replaced, which at this point is the armed tip's.
  return CallWindowProcA(g_beneath, window, message, wp, lp);
}

TEST(TooltipArmingTest, DisarmingUnderAnotherSubclasserKeepsItsProcedureAndTheWindowWorking) {
  OnFreshThread([] {
    WindowClass bubbleClass("VBBubble");
    HWND bubble = bubbleClass.Create();
    ControlLibraryFile library(L"VelmoTooltip.ocx");
    Tip tip(library);
    ASSERT_TRUE(tip.Arm(GetCurrentThreadId()));
    g_otherCalls = 0;
    // Installed above the armed procedure; the returned old procedure is kept in g_beneath for
    // forwarding.
    g_beneath = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(bubble, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherSubclasser)));
    tip.Disarm();
    // With another procedure on top, disarming leaves the window's procedure as it is.
    EXPECT_EQ(GetWindowLongPtrA(bubble, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&OtherSubclasser));
    SetWindowTextA(bubble, "tip");
    char text[8] = {};
    EXPECT_EQ(GetWindowTextA(bubble, text, sizeof text), 3);
    EXPECT_STREQ(text, "tip");
    // The text set and read back went through the chain, so the window still works after the
    // disarm.
    EXPECT_GT(g_otherCalls, 0);
    // Armed again beneath the other procedure, then the other one leaves: ours goes on alone.
    EXPECT_TRUE(tip.Arm(GetCurrentThreadId()));
    // The other subclasser leaves by restoring the procedure it replaced.
    SetWindowLongPtrA(bubble, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_beneath));
    const int calls = g_otherCalls;
    tip.Disarm();
    SetWindowTextA(bubble, "tap");
    EXPECT_EQ(GetWindowTextA(bubble, text, sizeof text), 3);
    EXPECT_STREQ(text, "tap");
    // After it left, no message reaches the other procedure.
    EXPECT_EQ(g_otherCalls, calls);
    tip.Release();
    DestroyWindow(bubble);
  });
}

TEST(TooltipArmingTest, TerminatingTheOtherInstanceDisarmsToo) {
  OnFreshThread([] {
    WindowClass bubbleClass("VBBubble");
    HWND bubble = bubbleClass.Create();
    ControlLibraryFile library(L"VelmoTooltip.ocx");
    // Both instances come from one library on one thread; only the first can arm.
    Tip armed(library), other(library);
    EXPECT_TRUE(armed.Arm(GetCurrentThreadId()));
    EXPECT_FALSE(other.Arm(GetCurrentThreadId()));
    // Terminating the unarmed instance still disarms the window.
    other.Release();
    EXPECT_FALSE(Replaced(bubble));
    // No owner is left: the window's messages reach its own procedure.
    EXPECT_EQ(0, SendMessageA(bubble, WM_USER + 5, 0, 0));
    EXPECT_TRUE(armed.Arm(GetCurrentThreadId()));
    armed.Release();
    DestroyWindow(bubble);
  });
}

TEST(TooltipArmingTest, ArmedBeforeTheWindowExistsTheHookTakesTheFirstBubbleWindowOnly) {
  OnFreshThread([] {
    WindowClass bubbleClass("VBBubble");
    ControlLibraryFile library(L"VelmoTooltip.ocx");
    Tip tip(library);
    EXPECT_TRUE(tip.Arm(GetCurrentThreadId()));
    // Made after arming, so only the hook can take it over.
    HWND first = bubbleClass.Create();
    HWND later = bubbleClass.Create();
    EXPECT_TRUE(Replaced(first));
    EXPECT_FALSE(Replaced(later));
    // The instance already holds the first window, so arming again is refused.
    EXPECT_FALSE(tip.Arm(GetCurrentThreadId()));
    tip.Release();
    EXPECT_FALSE(Replaced(first));
    DestroyWindow(first);
    DestroyWindow(later);
  });
}

TEST(TooltipArmingTest, ClassNamesMatchByTheirFirstEightCharactersCaseSensitively) {
  OnFreshThread([] {
    ControlLibraryFile library(L"VelmoTooltip.ocx");
    {
      // The first eight characters, "VBBubble", match, so the longer name is taken over.
      WindowClass longer("VBBubbleX");
      HWND bubble = longer.Create();
      Tip tip(library);
      EXPECT_TRUE(tip.Arm(GetCurrentThreadId()));
      EXPECT_TRUE(Replaced(bubble));
      tip.Release();
      DestroyWindow(bubble);
    }
    WindowClass lower("vbbubble");
    HWND there = lower.Create();
    Tip tip(library);
    EXPECT_TRUE(tip.Arm(GetCurrentThreadId()));  // nothing found: the hook waits
    HWND created = lower.Create();
    // Neither the window made before arming nor the one made after has the case-sensitive match.
    EXPECT_FALSE(Replaced(there));
    EXPECT_FALSE(Replaced(created));
    tip.Release();
    DestroyWindow(there);
    DestroyWindow(created);
  });
}

TEST(TooltipArmingTest, AnotherThreadsIdentifierAnswersFalseAndLeavesItsWindowAlone) {
  WindowClass bubbleClass("VBBubble");
  // Manual-reset events: ready tells the main thread the other thread's window and identifier are
  // set, done lets that thread destroy its window and end.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr), done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND theirs = nullptr;
  DWORD theirThread = 0;
  std::thread owner([&] {
    theirs = bubbleClass.Create();
    theirThread = GetCurrentThreadId();
    SetEvent(ready);
    WaitForSingleObject(done, INFINITE);
    DestroyWindow(theirs);
  });
  WaitForSingleObject(ready, INFINITE);
  OnFreshThread([&] {
    ControlLibraryFile library(L"VelmoTooltip.ocx");
    Tip tip(library);
    // Arming for a thread other than the caller's answers false.
    EXPECT_FALSE(tip.Arm(theirThread));
    EXPECT_FALSE(Replaced(theirs));
    EXPECT_TRUE(tip.Arm(GetCurrentThreadId()));  // nothing was armed by the refused call
    tip.Release();
  });
  SetEvent(done);
  owner.join();
  CloseHandle(ready);
  CloseHandle(done);
}

TEST(TooltipArmingTest, TwoHundredCreateArmDisarmDestroyCyclesLeaveNoGuiObjects) {
  OnFreshThread([] {
    WindowClass bubbleClass("VBBubble");
    HWND bubble = bubbleClass.Create();
    ControlLibraryFile library(L"VelmoTooltip.ocx");
    auto cycle = [&] {
      Tip tip(library);
      EXPECT_TRUE(tip.Arm(GetCurrentThreadId()));
      tip.Disarm();
      EXPECT_TRUE(tip.Arm(GetCurrentThreadId()));
      tip.Release();
    };
    // Five warm-up cycles first, so one-time allocations are not counted in the 200 measured.
    for (int i = 0; i < 5; ++i) cycle();
    const GuiObjectCount before = GuiObjectCount::Now();
    for (int i = 0; i < 200; ++i) cycle();
    const GuiObjectCount after = GuiObjectCount::Now();
    // Equal GDI and USER object counts before and after mean each cycle frees what it made.
    EXPECT_EQ(before.gdi, after.gdi);
    EXPECT_EQ(before.user, after.user);
    DestroyWindow(bubble);
  });
}

// ---- the messages of a taken-over window

class TakenOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control is sited before the window exists, and arming then finds the window already
    // there.
    ASSERT_EQ(S_OK, container.Site(control.get()));
    bubble = bubbleClass.Create();
    Arm();
    Set(kIconPosition, kIconNoShow);
    // No icon and no skin, so an empty tip measures 16 x 16 and Expected can predict its place.
    Set(kSkinPlan, kSkinNoShow);
  }
  void TearDown() override {
    // The control is unsited and released before its window is destroyed.
    container.Unsite();
    control.reset();
    DestroyWindow(bubble);
  }
  void Arm() {
    long id = static_cast<long>(GetCurrentThreadId());
    Variant arg, answer;
    arg.vt = VT_I4 | VT_BYREF;
    arg.plVal = &id;
    Invoke(container.Control(), kSetTooltip, DISPATCH_METHOD, &arg, 1, &answer);
    // Arming must succeed or every test built on this fixture is meaningless.
    ASSERT_EQ(VARIANT_TRUE, answer.boolVal);
  }
  void Set(DISPID id, long value) {
    Variant v(value);
    ASSERT_EQ(S_OK, Put(container.Control(), id, v).hr);
  }
  WINDOWPOS Placed(UINT flags, const char* text = "") {
    // Sets the text first, so the placement is computed for that text.
    SetWindowTextA(bubble, text);
    // A 1 x 1 size at (300, 400), both of which the taken-over procedure replaces when it handles
    // the flags.
    WINDOWPOS pos{bubble, nullptr, 300, 400, 1, 1, flags};
    SendMessageA(bubble, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    return pos;
  }
  bool HasRegion() {
    GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn answers ERROR when the window has no region.
    return GetWindowRgn(bubble, region.get()) != ERROR;
  }
  // Where the bubble code puts an empty tip (2 x 8 pixels square) of this shape.
  BubblePlace Expected(long shape) {
    BubblePlace place;
    place.size = {16, 16};
    BubbleTexts texts;
    POINT cursor;
    GetCursorPos(&cursor);
    // Same screen width, cursor position and proposed y as the control uses; only the place is
    // kept, and the returned region is dropped at the end of the statement.
    CreateBubbleRegion(shape, cursor, GetSystemMetrics(SM_CXSCREEN), 400, place, texts);
    return place;
  }

  OleApartment ole;
  ControlLibraryFile library{L"VelmoTooltip.ocx"};
  ComRef<IUnknown> control = library.Create(CLSID_vmTooltip);
  TestContainer container;
  WindowClass bubbleClass{"VBBubble"};
  HWND bubble = nullptr;
};

TEST_F(TakenOverTest, PlacingATipGivesTheLayoutsSizeTheComputedPlaceAndARegion) {
  const WINDOWPOS pos = Placed(kPlacing);
  // With no shape set, the expected place is that of a rounded rectangle with a tail.
  const BubblePlace expected = Expected(kRoundrectTail);
  EXPECT_EQ(16, pos.cx);
  EXPECT_EQ(16 + kTailHeight, pos.cy);
  EXPECT_EQ(expected.position.x, pos.x);
  EXPECT_EQ(expected.position.y, pos.y);
  EXPECT_EQ(kPlacing, pos.flags);
  EXPECT_TRUE(HasRegion());

  // "$" separates caption from body and "|" starts a new line, so the measured tip is larger than
  // the empty one.
  const WINDOWPOS texted = Placed(kPlacing, "Caption$Body|more");
  EXPECT_GT(texted.cx, 16);
  EXPECT_GT(texted.cy, 16 + kTailHeight);
}

TEST_F(TakenOverTest, OtherFlagsPassUnchanged) {
  for (UINT flags : {kPlacing | SWP_NOSIZE, UINT(SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOMOVE)}) {
    const WINDOWPOS pos = Placed(flags);
    EXPECT_EQ(300, pos.x);
    EXPECT_EQ(400, pos.y);
    EXPECT_EQ(1, pos.cx);
    EXPECT_EQ(1, pos.cy);
    EXPECT_EQ(flags, pos.flags);
  }
  // Passing placements through does not set a region either.
  EXPECT_FALSE(HasRegion());
}

TEST_F(TakenOverTest, AFixedPositionNeedsBothCoordinates) {
  // With only X fixed, the place is still computed from the cursor.
  Set(kToolBoxX, 0);
  WINDOWPOS pos = Placed(kPlacing);
  EXPECT_EQ(Expected(kRoundrectTail).position.x, pos.x);
  EXPECT_EQ(Expected(kRoundrectTail).position.y, pos.y);
  Set(kToolBoxY, 0);
  pos = Placed(kPlacing);
  // Once both are set, the fixed position (0, 0) is used.
  EXPECT_EQ(0, pos.x);
  EXPECT_EQ(0, pos.y);
}

TEST_F(TakenOverTest, AFixedHeightGivesTheFixedSize) {
  Set(kShape, kStdRectangle);
  Set(kToolBoxHeight, 40);
  Set(kToolBoxWidth, 150);
  const WINDOWPOS pos = Placed(kPlacing, "Body");
  // Width and height are both fixed, so the tip is exactly 150 x 40 whatever its text.
  EXPECT_EQ(150, pos.cx);
  EXPECT_EQ(40, pos.cy);
}

TEST_F(TakenOverTest, APlainRectangleHasNoRegionAndHidingRemovesTheRegion) {
  Set(kShape, kStdRectangle);
  Placed(kPlacing);
  EXPECT_FALSE(HasRegion());
  Set(kShape, kElliptic);
  Placed(kPlacing);
  EXPECT_TRUE(HasRegion());
  // Hiding the window removes the region it had.
  SendMessageA(bubble, WM_SHOWWINDOW, FALSE, 0);
  EXPECT_FALSE(HasRegion());
}

TEST_F(TakenOverTest, TheBackgroundIsNeverErasedAndTheNextTipTakesTheLastInstancesBackColour) {
  // The erase message answers 1 without painting anything.
  EXPECT_EQ(1, SendMessageA(bubble, WM_ERASEBKGND, 0, 0));
  Tip second(library);
  // Not armed, yet its properties, set last, decide how the armed window is painted.
  EXPECT_FALSE(second.Arm(GetCurrentThreadId()));
  second.Set(kIconPosition, kIconNoShow);
  second.Set(kSkinPlan, kSkinNoShow);
  second.Set(kShape, kStdRectangle);
  second.Set(kBorderStyle, 0);
  second.Set(kTransparence, 0);
  second.Set(kBackColor, RGB(200, 30, 40));
  SetWindowTextA(bubble, "");
  ShowWindow(bubble, SW_SHOWNOACTIVATE);
  SetWindowPos(bubble, nullptr, 50, 50, 5, 5, kPlacing);
  RECT r;
  GetWindowRect(bubble, &r);
  // The 5 x 5 size asked for is replaced by the 16-pixel layout of an empty tip.
  EXPECT_EQ(16, r.right - r.left);
  UpdateWindow(bubble);
  HDC dc = GetDC(bubble);
  // The middle of the 16 x 16 tip shows the second instance's back colour.
  EXPECT_EQ(RGB(200, 30, 40), GetPixel(dc, 8, 8));
  ReleaseDC(bubble, dc);
  ShowWindow(bubble, SW_HIDE);
  second.Release();
}

}  // namespace
}  // namespace albrix::test
