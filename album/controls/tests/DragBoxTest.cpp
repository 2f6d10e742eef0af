// The album's draggable picture box, hosted on a form of the window runtime and driven
// through its dispatch interface by member identifier and through window messages.
#include <gtest/gtest.h>
#include <olectl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AlbumControls.h"
#include "AnsiText.h"
#include "Albrix.h"
#include "ControlPart.h"
#include "DesignData.h"
#include "Form.h"
#include "PropertyBag.h"
#include "support/MessagePump.h"
#include "support/TestPicture.h"
#include "support/TypeLibReader.h"

namespace albrix::test {
namespace {

// Member identifiers of the box's interface.
constexpr DISPID kEnabled = 0x68030011, kHwnd = 0x6803000C, kHdc = 0x6803000B, kPicture = 0x68030009,
                 kScaleWidth = 0x68030006, kMinX = 0x68030005, kMinY = 0x68030004, kMaxX = 0x68030003,
                 kMaxY = 0x68030002, kRefresh = 0x60030014, kCls = 0x6003001D;

// Property puts need the single named argument DISPID_PROPERTYPUT. `how` lets object values use
// DISPATCH_PROPERTYPUTREF instead.
HRESULT Put(IDispatch* object, DISPID id, VARIANT value, WORD how = DISPATCH_PROPERTYPUT) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, how, &params, nullptr, nullptr, nullptr);
}

HRESULT PutLong(IDispatch* object, DISPID id, long value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return Put(object, id, v);
}

HRESULT PutBool(IDispatch* object, DISPID id, bool value) {
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return Put(object, id, v);
}

HRESULT PutObject(IDispatch* object, DISPID id, IDispatch* value) {
  VARIANT v;
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = value;
  return Put(object, id, v, DISPATCH_PROPERTYPUTREF);
}

// The result is DISPID_UNKNOWN when the name is not a member.
DISPID IdOf(IDispatch* object, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

// A property read by identifier, converted to `type`.
VARIANT Get(IDispatch* object, DISPID id, VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  DISPPARAMS none{};
  // The HRESULT is not checked, so a failed read leaves v empty before any conversion. The caller
  // owns v and clears it when it holds an object.
  object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
  // VT_EMPTY as the type leaves the value unconverted, which is how object properties are read.
  if (type != VT_EMPTY) VariantChangeType(&v, &v, 0, type);
  return v;
}
long GetLong(IDispatch* object, DISPID id) {
  VARIANT v = Get(object, id, VT_I4);
  // -12345 marks a value that could not be converted to a long.
  return V_VT(&v) == VT_I4 ? V_I4(&v) : -12345;
}
long GetLong(IDispatch* object, const wchar_t* name) { return GetLong(object, IdOf(object, name)); }
double GetDouble(IDispatch* object, const wchar_t* name) {
  VARIANT v = Get(object, IdOf(object, name), VT_R8);
  return V_R8(&v);
}

// A picture that shows as a pointer: a copy of a system cursor, owned by the picture.
ComRef<IPictureDisp> CursorPicture(LPCSTR which) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_ICON;
  // CopyIcon gives the picture its own handle. The TRUE passed to OleCreatePictureIndirect makes
  // the picture own and destroy that handle.
  desc.icon.hicon = CopyIcon(LoadCursorA(nullptr, which));
  ComRef<IPictureDisp> picture;
  OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.put_void());
  return picture;
}

// The handle returned still belongs to the picture. It is compared, never destroyed.
HCURSOR HandleOf(IPictureDisp* picture) {
  ComRef<IPicture> p;
  picture->QueryInterface(IID_IPicture, p.put_void());
  OLE_HANDLE handle = 0;
  p->get_Handle(&handle);
  return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(handle));
}

// A form with a box (pbxBox) holding a button and a second box, and a button beside it.
class TestForm : public Form {
 public:
  // pbxBox sits at (50, 40), 200 by 300, in the ScaleMode the test passes. cmdInside and pbxInner
  // are placed inside it, and cmdOutside sits at (400, 10) on the form.
  explicit TestForm(int scaleMode)
      : Form(DesignData::Parse(L"Form frmTest\nClientWidth = 600\nClientHeight = 500\n"
                               L"Part pbxBox Albrix.DragBox\nLeft = 50\nTop = 40\nWidth = 200\nHeight = 300\n"
                               L".ScaleMode = " + std::to_wstring(scaleMode) + L"\n"
                               L"Part cmdInside VelmoCommandButton.vmButton\nIn = pbxBox\nLeft = 10\nTop = 10\n"
                               L"Width = 80\nHeight = 25\n"
                               L"Part pbxInner Albrix.DragBox\nIn = pbxBox\nLeft = 10\nTop = 50\nWidth = 100\n"
                               L"Height = 100\n"
                               L"Part cmdOutside VelmoCommandButton.vmButton\nLeft = 400\nTop = 10\nWidth = 80\n"
                               L"Height = 25\n")) {
    for (const wchar_t* event : {L"MouseDown", L"MouseMove", L"MouseUp"})
      On(L"pbxBox", event, [this](PartEvent& e) {
        events.push_back(e.name + L" " + std::to_wstring(e.Long(0)));
        topsSeen.push_back(Get<ControlPart>(L"pbxBox").Top());
      });
    for (const wchar_t* event : {L"Click", L"DblClick", L"KeyDown", L"KeyPress", L"KeyUp"})
      On(L"pbxBox", event, [this](PartEvent& e) {
        // Events that carry no arguments, such as Click, are recorded by name alone.
        others.push_back(e.params.cArgs ? e.name + L" " + std::to_wstring(e.Long(0)) : e.name);
      });
    // A second MouseDown handler alongside the recording one. Arguments 2 and 3 are the pointer's
    // X and Y in the box's scale.
    On(L"pbxBox", L"MouseDown", [this](PartEvent& e) {
      pressedAt = {e.Double(2), e.Double(3)};
      // Only a by-reference button argument can be written back. Setting it to 2 hands the box the
      // right button in place of the left.
      if (rightButtonInstead && (V_VT(&e.Arg(0)) & VT_BYREF)) *V_I2REF(&e.Arg(0)) = 2;
    });
  }
  std::vector<std::wstring> events;
  std::vector<long> topsSeen;  // the box's Top when each mouse event reached the host
  std::vector<std::wstring> others;
  std::pair<double, double> pressedAt;
  bool rightButtonInstead = false;  // the MouseDown handler changes the button it is given
};

// The parameter is the box's ScaleMode, 1 or 3.
class DragBoxTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    AddAlbumControls();
    form_ = std::make_unique<TestForm>(GetParam());
    form_->Show();
    box_ = &form_->Get<ControlPart>(L"pbxBox");
    ASSERT_TRUE(box_->Present());
    // The hwnd property gives the inner surface window. All mouse and key messages go to it, not
    // to the part's own window.
    surface_ = reinterpret_cast<HWND>(static_cast<LONG_PTR>(GetLong(Box(), kHwnd)));
    ASSERT_TRUE(IsWindow(surface_));
  }
  void TearDown() override {
    form_.reset();
    OleUninitialize();
  }
  IDispatch* Box() const { return box_->Object(); }
  void Bounds(long minX, long maxX, long minY, long maxY) {
    // The bounds are set in the order MinX, MaxX, MinY, MaxY.
    ASSERT_EQ(S_OK, PutLong(Box(), kMinX, minX));
    ASSERT_EQ(S_OK, PutLong(Box(), kMaxX, maxX));
    ASSERT_EQ(S_OK, PutLong(Box(), kMinY, minY));
    ASSERT_EQ(S_OK, PutLong(Box(), kMaxY, maxY));
  }
  void Press(int x, int y, bool right = false) {
    SendMessageW(surface_, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
  }
  void MoveTo(int x, int y, bool right = false) {
    SendMessageW(surface_, WM_MOUSEMOVE, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
  }
  void Release(int x, int y, bool right = false) {
    SendMessageW(surface_, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // Presses at (20, 20), moves the pointer by (dx, dy) inside the box, releases.
  void Drag(int dx, int dy, bool right = false) {
    Press(20, 20, right);
    MoveTo(20 + dx, 20 + dy, right);
    Release(20 + dx, 20 + dy, right);
  }
  // Position is what the part reports. WindowPosition is where its window actually lies in the
  // form's client area, and only its top-left corner is mapped.
  POINT Position() const { return {box_->Left(), box_->Top()}; }
  POINT WindowPosition() const {
    RECT r;
    GetWindowRect(box_->Window(), &r);
    MapWindowPoints(nullptr, form_->Window(), reinterpret_cast<POINT*>(&r), 1);
    return {r.left, r.top};
  }
  HCURSOR CursorShown() const {
    // WM_SETCURSOR with HTCLIENT makes the surface set the cursor, and GetCursor reads back what
    // it chose.
    SendMessageW(surface_, WM_SETCURSOR, reinterpret_cast<WPARAM>(surface_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  }

  std::unique_ptr<TestForm> form_;
  ControlPart* box_ = nullptr;
  HWND surface_ = nullptr;
};

void ExpectAt(POINT p, long left, long top) {
  EXPECT_EQ(p.x, left);
  EXPECT_EQ(p.y, top);
}

TEST_P(DragBoxTest, VerticalDragFollowsThePointerWithinItsBoundsAndKeepsLeft) {
  // The box starts at (50, 40). MinX equals MaxX, so Left never changes.
  Bounds(50, 50, -100, 40);
  // Top goes 40 - 60 = -20. The 30-pixel horizontal move is ignored.
  Drag(30, -60);
  ExpectAt(Position(), 50, -20);
  ExpectAt(WindowPosition(), 50, -20);
  // 40... rather -20 - 200 = -220, which is clamped to MinY.
  Drag(0, -200);
  ExpectAt(Position(), 50, -100);  // stops at MinY
  // -100 + 500 = 400, which is clamped to MaxY.
  Drag(0, 500);
  ExpectAt(Position(), 50, 40);  // stops at MaxY
}

TEST_P(DragBoxTest, DragOnBothAxesStaysInsideBothRanges) {
  Bounds(-50, 100, -100, 60);
  // (50 - 30, 40 + 15) gives (20, 55), inside both ranges.
  Drag(-30, 15);
  ExpectAt(Position(), 20, 55);
  // (420, -345) is clamped to (100, -100).
  Drag(400, -400);
  ExpectAt(Position(), 100, -100);
  // (-300, 300) is clamped to (-50, 60).
  Drag(-400, 400);
  ExpectAt(Position(), -50, 60);
}

TEST_P(DragBoxTest, EveryMoveOfOneDragCountsFromThePressedPoint) {
  Bounds(-50, 100, -100, 100);
  Press(20, 20);
  // Moving by (5, 10) from the pressed point takes the box from (50, 40) to (55, 50). The surface
  // moves with it.
  MoveTo(25, 30);
  ExpectAt(Position(), 55, 50);
  MoveTo(20, 20);  // the box followed: the pressed point is under the pointer again
  ExpectAt(Position(), 55, 50);
  // 5 pixels left of the pressed point moves Left back from 55 to 50.
  MoveTo(15, 20);
  ExpectAt(Position(), 50, 50);
  Release(15, 20);
  // A move with no button held after the release.
  SendMessageW(surface_, WM_MOUSEMOVE, 0, MAKELPARAM(40, 40));  // no drag after the release
  ExpectAt(Position(), 50, 50);
}

TEST_P(DragBoxTest, AllBoundsEqualNeverStartsADrag) {
  Bounds(0, 0, 0, 0);
  Press(20, 20);
  // With no room to move on either axis, the press does not switch the pointer to the drag icon.
  EXPECT_EQ(GetLong(Box(), L"MousePointer"), 0);
  MoveTo(60, 90);
  Release(60, 90);
  ExpectAt(Position(), 50, 40);
}

TEST_P(DragBoxTest, AnAxisWhoseRangeExceedsTheBoxDoesNotDrag) {
  // Y cannot drag because its range is wider than the box is tall. X still drags: 50 + 5 = 55 is
  // clamped to MaxX, giving 10.
  Bounds(0, 10, -400, 40);  // 440 pixels of range for a box 300 high; 10 for one 200 wide
  Drag(5, -100);
  ExpectAt(Position(), 10, 40);
}

TEST_P(DragBoxTest, RightButtonNeverDragsButRaisesMouseDownFirst) {
  Bounds(-100, 100, -100, 100);
  Drag(30, 30, true);
  ExpectAt(Position(), 50, 40);
  ASSERT_GE(form_->events.size(), 1u);
  // The host hears MouseDown with button 2 even though the box does not move.
  EXPECT_EQ(form_->events[0], L"MouseDown 2");
  EXPECT_EQ(GetLong(Box(), L"MousePointer"), 0);
}

TEST_P(DragBoxTest, TheBoxDragsWithTheButtonTheHostLeavesIt) {
  Bounds(-100, 100, -100, 100);
  // MouseDown rewrites the left button as the right one, so a left drag moves nothing.
  form_->rightButtonInstead = true;
  Drag(30, 30);
  ExpectAt(Position(), 50, 40);
}

TEST_P(DragBoxTest, MouseEventsReachTheHostBeforeTheBoxMoves) {
  Bounds(-100, 100, -100, 100);
  Drag(0, 30);
  ASSERT_EQ(form_->events, (std::vector<std::wstring>{L"MouseDown 1", L"MouseMove 1", L"MouseUp 1"}));
  // topsSeen[1] is the Top recorded during MouseMove: still 40 before the box moves to 70.
  EXPECT_EQ(form_->topsSeen[1], 40);  // the move event came before the move
  EXPECT_EQ(Position().y, 70);
}

TEST_P(DragBoxTest, PointerIsTheMoveIconDuringADragAndTheKeptIconAfter) {
  // Two distinct system cursors, so each phase can be told apart by its handle.
  ComRef<IPictureDisp> moveIcon = CursorPicture(IDC_SIZEALL), mouseIcon = CursorPicture(IDC_HAND);
  ASSERT_EQ(S_OK, PutObject(Box(), IdOf(Box(), L"MoveIcon"), moveIcon.get()));
  ASSERT_EQ(S_OK, PutObject(Box(), IdOf(Box(), L"MouseIcon"), mouseIcon.get()));
  Bounds(50, 50, -100, 40);
  HCURSOR before = CursorShown();
  EXPECT_EQ(before, LoadCursorA(nullptr, IDC_ARROW));
  Press(20, 20);
  // 99 is the pointer value the box reports while a drag is under way.
  EXPECT_EQ(GetLong(Box(), L"MousePointer"), 99);
  EXPECT_EQ(CursorShown(), HandleOf(moveIcon.get()));
  MoveTo(20, 10);
  EXPECT_EQ(CursorShown(), HandleOf(moveIcon.get()));
  Release(20, 10);
  EXPECT_EQ(GetLong(Box(), L"MousePointer"), 0);
  EXPECT_EQ(CursorShown(), LoadCursorA(nullptr, IDC_ARROW));
  // Setting 99 by hand shows MouseIcon, not the MoveIcon used while dragging.
  ASSERT_EQ(S_OK, PutLong(Box(), IdOf(Box(), L"MousePointer"), 99));  // the kept icon is the surface's again
  EXPECT_EQ(CursorShown(), HandleOf(mouseIcon.get()));
}

TEST_P(DragBoxTest, EnabledPassesToTheControlsInsideOnly) {
  Part& inside = form_->Require(L"cmdInside");
  auto& inner = form_->Get<ControlPart>(L"pbxInner");
  Part& outside = form_->Require(L"cmdOutside");
  ASSERT_TRUE(inside.Window() && inner.Window() && outside.Window());
  // The inner box's own surface window is read through its hwnd property.
  HWND innerSurface = reinterpret_cast<HWND>(static_cast<LONG_PTR>(GetLong(inner.Object(), kHwnd)));

  // Disabling the box must reach its surface, the button inside it and the nested box and its
  // surface, but not cmdOutside on the form.
  ASSERT_EQ(S_OK, PutBool(Box(), kEnabled, false));
  EXPECT_EQ(GetLong(Box(), kEnabled), 0);
  EXPECT_FALSE(IsWindowEnabled(surface_));
  EXPECT_FALSE(inside.Enabled());
  EXPECT_FALSE(IsWindowEnabled(inside.Window()));
  EXPECT_FALSE(inner.Enabled());
  EXPECT_EQ(GetLong(inner.Object(), kEnabled), 0);
  EXPECT_FALSE(IsWindowEnabled(innerSurface));
  EXPECT_TRUE(outside.Enabled());
  EXPECT_TRUE(IsWindowEnabled(outside.Window()));

  // Enabling again restores the surface, the inside button and the inner box.
  ASSERT_EQ(S_OK, PutBool(Box(), kEnabled, true));
  EXPECT_TRUE(IsWindowEnabled(surface_));
  EXPECT_TRUE(inside.Enabled());
  EXPECT_NE(GetLong(inner.Object(), kEnabled), 0);
}

TEST_P(DragBoxTest, ControlsInsideStayAboveTheSurface) {
  Part& inside = form_->Require(L"cmdInside");
  RECT r;
  GetWindowRect(inside.Window(), &r);
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  MapWindowPoints(nullptr, box_->Window(), &centre, 1);
  // A button placed inside the box must be the child found at its own centre, not hidden behind
  // the surface.
  EXPECT_EQ(ChildWindowFromPointEx(box_->Window(), centre, CWP_SKIPINVISIBLE), inside.Window());
}

TEST_P(DragBoxTest, SurfaceMembersPassThrough) {
  EXPECT_EQ(GetLong(Box(), L"ScaleMode"), GetParam());
  // Mode 3 counts pixels. Mode 1 counts 15 units per pixel, so the 200-by-300 box is 3000 by 4500.
  double perPixel = GetParam() == 3 ? 1 : 15;
  EXPECT_DOUBLE_EQ(GetDouble(Box(), L"ScaleWidth"), 200 * perPixel);
  EXPECT_DOUBLE_EQ(GetDouble(Box(), L"ScaleHeight"), 300 * perPixel);
  // 0x00FF00 as a COLORREF is RGB(0, 255, 0).
  ASSERT_EQ(S_OK, PutLong(Box(), IdOf(Box(), L"BackColor"), 0x00FF00));
  ASSERT_EQ(S_OK, PutBool(Box(), IdOf(Box(), L"AutoRedraw"), true));
  HDC dc = reinterpret_cast<HDC>(static_cast<LONG_PTR>(GetLong(Box(), kHdc)));
  ASSERT_NE(dc, nullptr);
  DISPPARAMS none{};
  // With AutoRedraw on, Cls fills the box's DC with BackColor, so the pixel at the centre can be
  // read back from hdc.
  ASSERT_EQ(S_OK, Box()->Invoke(kCls, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetPixel(dc, 100, 150), RGB(0, 255, 0));
  EXPECT_EQ(S_OK, Box()->Invoke(kRefresh, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr));
  // ScaleX and ScaleY: from HIMETRIC to the box's scale unless told otherwise.
  VARIANT inch;
  V_VT(&inch) = VT_R4;
  // 2540 HIMETRIC is one inch. With 96 pixels per inch, that is 96 in mode 3 and 1440 in mode 1.
  V_R4(&inch) = 2540;
  DISPPARAMS one{&inch, nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(S_OK, Box()->Invoke(IdOf(Box(), L"ScaleX"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &one, &result,
                                nullptr, nullptr));
  EXPECT_FLOAT_EQ(V_R4(&result), GetParam() == 3 ? 96 : 1440);
  VARIANT args[3];  // last first: 1440 twips to pixels
  V_VT(&args[2]) = VT_R4, V_R4(&args[2]) = 1440;
  // From scale 1 to scale 3: 1440 in mode 1 is 1440 / 15 = 96 in mode 3.
  V_VT(&args[1]) = VT_I2, V_I2(&args[1]) = 1;
  V_VT(&args[0]) = VT_I2, V_I2(&args[0]) = 3;
  DISPPARAMS three{args, nullptr, 3, 0};
  ASSERT_EQ(S_OK, Box()->Invoke(IdOf(Box(), L"ScaleY"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &three, &result,
                                nullptr, nullptr));
  EXPECT_FLOAT_EQ(V_R4(&result), 96);
}

TEST_P(DragBoxTest, ClicksAndKeysOfTheSurfaceReachTheHost) {
  // Down and up make one Click. The double-click message makes DblClick.
  SendMessageW(surface_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(surface_, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageW(surface_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  // KeyDown and KeyUp carry the key code 65. KeyPress carries the character 97.
  SendMessageW(surface_, WM_KEYDOWN, 'A', 0);
  SendMessageW(surface_, WM_CHAR, 'a', 0);
  SendMessageW(surface_, WM_KEYUP, 'A', 0);
  EXPECT_EQ(form_->others,
            (std::vector<std::wstring>{L"Click", L"DblClick", L"KeyDown 65", L"KeyPress 97", L"KeyUp 65"}));
}

TEST_P(DragBoxTest, AChineseCharacterIsOneKeyPressInTheCodePage) {
  // Typed (a character message) and from an input method, whose character comes posted.
  SendMessageW(surface_, WM_CHAR, L'中', 0);
  // The double-byte code comes in through the ANSI input-method message. The KeyPress for it is
  // posted, so the test pumps messages until both KeyPress events have arrived.
  SendMessageA(surface_, WM_IME_CHAR, 0xD6D0, 1);
  PumpUntil([&] { return form_->others.size() >= 2; }, "the input method's KeyPress");
  // Both paths give -10544, which is 0xD6D0 read as a signed 16-bit value.
  EXPECT_EQ(form_->others, (std::vector<std::wstring>{L"KeyPress -10544", L"KeyPress -10544"}));  // D6D0
}

TEST_P(DragBoxTest, UserScaleReachesMouseEventsWhileTheDragStaysInPixels) {
  VARIANT corners[4];  // last first: (0, 0)-(100, 1000)
  for (VARIANT& v : corners) V_VT(&v) = VT_R4;
  // Arguments from last to first: the corners (0, 0) to (100, 1000) over a box 200 by 300 pixels.
  V_R4(&corners[3]) = 0, V_R4(&corners[2]) = 0, V_R4(&corners[1]) = 100, V_R4(&corners[0]) = 1000;
  DISPPARAMS params{corners, nullptr, 4, 0};
  ASSERT_EQ(S_OK, Box()->Invoke(IdOf(Box(), L"Scale_"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                nullptr, nullptr, nullptr));
  // Setting a custom scale switches ScaleMode to 0.
  EXPECT_EQ(GetLong(Box(), L"ScaleMode"), 0);
  EXPECT_DOUBLE_EQ(GetDouble(Box(), L"ScaleWidth"), 100);
  Bounds(50, 50, -100, 40);
  // Pixel (100, 150) reports as (100 x 100 / 200, 150 x 1000 / 300), which is (50, 500).
  Press(100, 150);
  EXPECT_DOUBLE_EQ(form_->pressedAt.first, 50);
  EXPECT_DOUBLE_EQ(form_->pressedAt.second, 500);
  MoveTo(100, 120);
  Release(100, 120);
  // The drag works in pixels: 30 pixels up takes Top from 40 to 10, within MinY -100 and MaxY 40.
  ExpectAt(Position(), 50, 10);
}

TEST_P(DragBoxTest, PaintPictureDrawsAPartOfAPictureWithARasterOperation) {
  // Mode 3 makes PaintPicture's coordinates pixels. White, AutoRedraw and Cls give a known
  // background in hdc.
  ASSERT_EQ(S_OK, PutLong(Box(), IdOf(Box(), L"ScaleMode"), 3));
  ASSERT_EQ(S_OK, PutBool(Box(), IdOf(Box(), L"AutoRedraw"), true));
  ASSERT_EQ(S_OK, PutLong(Box(), IdOf(Box(), L"BackColor"), 0xFFFFFF));
  DISPPARAMS none{};
  Box()->Invoke(kCls, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  // A 40 x 40 picture: red, its top left quarter blue.
  ComRef<IPictureDisp> picture =
      FilledPicture(40, 40, RGB(255, 0, 0), 20, RGB(0, 0, 255)).As<IPictureDisp>(IID_IPictureDisp);
  ASSERT_TRUE(picture);
  // Arguments are given in declared order and reversed here for DISPPARAMS.
  auto call = [&](std::vector<VARIANT> args) {  // in declared order
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    return Box()->Invoke(IdOf(Box(), L"PaintPicture"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                         nullptr, nullptr, nullptr);
  };
  auto number = [](float n) {
    VARIANT v;
    V_VT(&v) = VT_R4;
    V_R4(&v) = n;
    return v;
  };
  VARIANT object;
  V_VT(&object) = VT_DISPATCH;
  V_DISPATCH(&object) = picture.get();
  // The picture's lower right quarter (red) stretched to 40 x 40 at (10, 10).
  ASSERT_EQ(S_OK, call({object, number(10), number(10), number(40), number(40), number(20), number(20), number(20),
                        number(20)}));
  HDC boxDc = reinterpret_cast<HDC>(static_cast<LONG_PTR>(GetLong(Box(), kHdc)));
  EXPECT_EQ(GetPixel(boxDc, 12, 12), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(boxDc, 48, 48), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(boxDc, 51, 51), RGB(255, 255, 255));
  // The whole picture at its own size at (100, 100), inverted onto the white box.
  VARIANT missing;
  // DISP_E_PARAMNOTFOUND in a VT_ERROR variant marks an optional argument as left out.
  V_VT(&missing) = VT_ERROR;
  V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
  VARIANT opcode;
  V_VT(&opcode) = VT_I4;
  V_I4(&opcode) = long(SRCINVERT);
  // With sizes left out, the picture is drawn at its own 40 by 40 at (100, 100), covering 100 to
  // 139. SRCINVERT XORs it with the white box.
  ASSERT_EQ(S_OK, call({object, number(100), number(100), missing, missing, missing, missing, missing, missing, opcode}));
  // Blue (0, 0, 255) XOR white gives (255, 255, 0).
  EXPECT_EQ(GetPixel(boxDc, 105, 105), RGB(255, 255, 0));  // blue on white, inverted
  // Red (255, 0, 0) XOR white gives (0, 255, 255).
  EXPECT_EQ(GetPixel(boxDc, 135, 135), RGB(0, 255, 255));  // red on white
  EXPECT_EQ(GetPixel(boxDc, 141, 141), RGB(255, 255, 255));
}

TEST_P(DragBoxTest, BorderStyleSinksTheBoxAndTheSurfaceFillsWhatIsInside) {
  // A border shrinks the box's client area below 200, and the surface must still fill exactly what
  // is left.
  ASSERT_EQ(S_OK, PutLong(Box(), IdOf(Box(), L"BorderStyle"), 1));
  RECT inner, surface;
  GetClientRect(box_->Window(), &inner);
  GetClientRect(surface_, &surface);
  EXPECT_LT(inner.right, 200);
  EXPECT_EQ(surface.right, inner.right);
  EXPECT_EQ(surface.bottom, inner.bottom);
}

// Every TEST_P above runs in mode 1 and again in mode 3.
INSTANTIATE_TEST_SUITE_P(ScaleModes, DragBoxTest, ::testing::Values(1, 3));

// ---- without a host window

ComRef<IDispatch> NewBox() {
  ComRef<IClassFactory> factory;
  ComRef<IDispatch> box;
  // If the class object cannot be had, the returned ComRef stays empty.
  if (SUCCEEDED(GetAlbumClassObject(CLSID_DragBox, IID_IClassFactory, factory.put_void())))
    factory->CreateInstance(nullptr, IID_IDispatch, box.put_void());
  return box;
}

class DragBoxObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { OleInitialize(nullptr); }
  void TearDown() override { OleUninitialize(); }
};

TEST_F(DragBoxObjectTest, MemberIdentifiersAndEventsComeFromTheTypeLibrary) {
  ComRef<IDispatch> box = NewBox();
  ASSERT_TRUE(box);
  const std::pair<const wchar_t*, DISPID> members[] = {
      {L"Enabled", kEnabled}, {L"Refresh", kRefresh},   {L"hwnd", kHwnd}, {L"hdc", kHdc}, {L"Cls", kCls},
      {L"Picture", kPicture}, {L"ScaleWidth", kScaleWidth}, {L"MinX", kMinX}, {L"MinY", kMinY}, {L"MaxX", kMaxX},
      {L"MaxY", kMaxY}};
  // These members have fixed identifiers matching the constants used above.
  for (const auto& [name, id] : members) EXPECT_EQ(IdOf(box.get(), name), id) << ToAnsi(name);
  const wchar_t* others[] = {L"BackColor", L"ForeColor",  L"Font",       L"BorderStyle", L"AutoRedraw", L"CurrentY",
                             L"CurrentX",  L"MousePointer", L"PaintPicture", L"Scale_",    L"ScaleHeight", L"ScaleMode",
                             L"ScaleY",    L"ScaleX",     L"TextWidth",  L"TextHeight",  L"MoveIcon",   L"MouseIcon"};
  // `seen` starts with the fixed identifiers, so none of the other names may reuse one of them or
  // each other.
  std::vector<DISPID> seen;
  for (const auto& member : members) seen.push_back(member.second);
  for (const wchar_t* name : others) {
    DISPID id = IdOf(box.get(), name);
    // Each of the other names must fall into one of the two high-word ranges the fixed identifiers
    // use.
    EXPECT_TRUE((id & 0xFFFF0000) == 0x68030000 || (id & 0xFFFF0000) == 0x60030000) << ToAnsi(name);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << ToAnsi(name);
    seen.push_back(id);
  }

  ComRef<ITypeInfo> info;
  ComRef<ITypeLib> library;
  UINT index = 0;
  ASSERT_EQ(S_OK, box->GetTypeInfo(0, 0, info.put()));
  ASSERT_EQ(S_OK, info->GetContainingTypeLib(library.put(), &index));
  ComRef<ITypeInfo> events;
  // The event interface sits in the same type library as the box's own interface.
  ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(DIID___DragBox, events.put()));
  // The colours are plain Long numbers, as the box's hosts declare them.
  int colours = 0;
  for (const Seen& member : ReadMembers(InterfaceView(info.get()).get())) {
    if (member.name != L"BackColor" && member.name != L"ForeColor") continue;
    EXPECT_EQ(member.type, L"long") << ToAnsi(member.name);
    ++colours;
  }
  // Exactly BackColor and ForeColor are found, and both are typed long.
  EXPECT_EQ(colours, 2);

  const wchar_t* expected[] = {L"Click",   L"DblClick",  L"KeyDown", L"KeyPress", L"KeyUp",
                               L"MouseDown", L"MouseMove", L"MouseUp", L"Paint",    L"Resize"};
  // Event identifiers 1 to 10 name the events in the order of `expected`.
  for (DISPID id = 1; id <= 10; ++id) {
    BSTR name = nullptr;
    UINT count = 0;
    ASSERT_EQ(S_OK, events->GetNames(id, &name, 1, &count)) << id;
    EXPECT_STREQ(name, expected[id - 1]);
    SysFreeString(name);
  }
}

TEST_F(DragBoxObjectTest, NewBoxHasTheDefaults) {
  ComRef<IDispatch> box = NewBox();
  ComRef<IPersistPropertyBag> persist;
  box->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
  // InitNew sets the defaults, which are read back before any host is attached.
  ASSERT_EQ(S_OK, persist->InitNew());
  EXPECT_EQ(GetLong(box.get(), L"BackColor"), long(0x8000000F));
  EXPECT_EQ(GetLong(box.get(), L"ForeColor"), long(0x80000012));
  EXPECT_NE(GetLong(box.get(), kEnabled), 0);
  EXPECT_EQ(GetLong(box.get(), L"BorderStyle"), 0);
  EXPECT_EQ(GetLong(box.get(), L"ScaleMode"), 1);
  for (DISPID id : {kMinX, kMinY, kMaxX, kMaxY}) EXPECT_EQ(GetLong(box.get(), id), 0);
  for (const wchar_t* icon : {L"MoveIcon", L"MouseIcon"}) {
    VARIANT v = Get(box.get(), IdOf(box.get(), icon), VT_EMPTY);
    ASSERT_EQ(V_VT(&v), VT_DISPATCH);
    ASSERT_NE(V_DISPATCH(&v), nullptr);  // an empty picture, not none
    ComRef<IPicture> picture;
    V_DISPATCH(&v)->QueryInterface(IID_IPicture, picture.put_void());
    short type = -2;
    picture->get_Type(&type);
    // The icon properties hold a picture of type PICTYPE_NONE rather than a null pointer.
    EXPECT_EQ(type, PICTYPE_NONE);
    VariantClear(&v);
  }
  VARIANT picture = Get(box.get(), kPicture, VT_EMPTY);
  // Picture, by contrast, is a VT_DISPATCH variant holding null.
  EXPECT_TRUE(V_VT(&picture) == VT_DISPATCH && V_DISPATCH(&picture) == nullptr);
}

TEST_F(DragBoxObjectTest, PropertiesRoundTripThroughAPropertyBag) {
  ComRef<IDispatch> box = NewBox();
  ComRef<IPersistPropertyBag> persist;
  box->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
  ASSERT_EQ(S_OK, persist->InitNew());
  ComRef<IPictureDisp> moveIcon = CursorPicture(IDC_SIZEALL), mouseIcon = CursorPicture(IDC_HAND),
                       picture = CursorPicture(IDC_CROSS);
  PutLong(box.get(), IdOf(box.get(), L"BackColor"), 0x123456);
  PutLong(box.get(), IdOf(box.get(), L"ForeColor"), 0x80000008);
  PutBool(box.get(), kEnabled, false);
  PutLong(box.get(), IdOf(box.get(), L"BorderStyle"), 1);
  PutBool(box.get(), IdOf(box.get(), L"AutoRedraw"), true);
  PutLong(box.get(), IdOf(box.get(), L"CurrentX"), 12);
  PutLong(box.get(), IdOf(box.get(), L"CurrentY"), 34);
  PutLong(box.get(), IdOf(box.get(), L"MousePointer"), 2);
  PutLong(box.get(), IdOf(box.get(), L"ScaleMode"), 3);
  PutLong(box.get(), kMinX, -5);
  PutLong(box.get(), kMinY, -6);
  PutLong(box.get(), kMaxX, 7);
  PutLong(box.get(), kMaxY, 8);
  PutObject(box.get(), kPicture, picture.get());
  PutObject(box.get(), IdOf(box.get(), L"MoveIcon"), moveIcon.get());
  PutObject(box.get(), IdOf(box.get(), L"MouseIcon"), mouseIcon.get());
  ComRef<IFont> font;
  {
    VARIANT v = Get(box.get(), IdOf(box.get(), L"Font"), VT_EMPTY);
    ASSERT_EQ(V_VT(&v), VT_DISPATCH);
    V_DISPATCH(&v)->QueryInterface(IID_IFont, font.put_void());
    VariantClear(&v);
  }
  // The box's own font object is changed, then set back on the box, so the saved font carries bold
  // and the new size.
  font->put_Bold(TRUE);
  CY size{};
  // CY holds its value times 10000, so 120000 is 12.
  size.int64 = 120000;
  font->put_Size(size);
  ComRef<IDispatch> fontDisp;
  font->QueryInterface(IID_IDispatch, fontDisp.put_void());
  PutObject(box.get(), IdOf(box.get(), L"Font"), fontDisp.get());

  ComRef<PropertyBag> bag(PropertyBag::Create());
  bag->Release();  // Create gave one reference; the ComRef holds its own
  ASSERT_EQ(S_OK, persist->Save(bag.get(), TRUE, TRUE));
  // Every key listed must be written by Save with all properties.
  for (const wchar_t* key : {L"BackColor", L"ForeColor", L"Enabled", L"Font", L"BorderStyle", L"AutoRedraw", L"CurrentY",
                             L"CurrentX", L"MousePointer", L"Picture", L"ScaleHeight", L"ScaleMode", L"ScaleWidth", L"MinX",
                             L"MinY", L"MaxX", L"MaxY", L"MoveIcon", L"MouseIcon"})
    EXPECT_NE(bag->Find(key), nullptr) << ToAnsi(key);

  ComRef<IDispatch> copy = NewBox();
  ComRef<IPersistPropertyBag> loader;
  copy->QueryInterface(IID_IPersistPropertyBag, loader.put_void());
  // Loading into a second box proves the values travel through the bag, not through the first box.
  ASSERT_EQ(S_OK, loader->Load(bag.get(), nullptr));
  EXPECT_EQ(GetLong(copy.get(), L"BackColor"), 0x123456);
  EXPECT_EQ(GetLong(copy.get(), L"ForeColor"), long(0x80000008));
  EXPECT_EQ(GetLong(copy.get(), kEnabled), 0);
  EXPECT_EQ(GetLong(copy.get(), L"BorderStyle"), 1);
  EXPECT_NE(GetLong(copy.get(), L"AutoRedraw"), 0);
  EXPECT_EQ(GetLong(copy.get(), L"CurrentX"), 12);
  EXPECT_EQ(GetLong(copy.get(), L"CurrentY"), 34);
  EXPECT_EQ(GetLong(copy.get(), L"MousePointer"), 2);
  EXPECT_EQ(GetLong(copy.get(), L"ScaleMode"), 3);
  EXPECT_EQ(GetLong(copy.get(), kMinX), -5);
  EXPECT_EQ(GetLong(copy.get(), kMinY), -6);
  EXPECT_EQ(GetLong(copy.get(), kMaxX), 7);
  EXPECT_EQ(GetLong(copy.get(), kMaxY), 8);
  for (auto [name, expected] : {std::pair{L"Picture", picture.get()}, std::pair{L"MoveIcon", moveIcon.get()},
                                std::pair{L"MouseIcon", mouseIcon.get()}}) {
    VARIANT v = Get(copy.get(), IdOf(copy.get(), name), VT_EMPTY);
    ASSERT_EQ(V_VT(&v), VT_DISPATCH) << ToAnsi(name);
    ASSERT_NE(V_DISPATCH(&v), nullptr) << ToAnsi(name);
    // Pictures are compared by the handles they hold.
    EXPECT_EQ(HandleOf(reinterpret_cast<IPictureDisp*>(V_DISPATCH(&v))), HandleOf(expected)) << ToAnsi(name);
    VariantClear(&v);
  }
  VARIANT v = Get(copy.get(), IdOf(copy.get(), L"Font"), VT_EMPTY);
  ComRef<IFont> loaded;
  V_DISPATCH(&v)->QueryInterface(IID_IFont, loaded.put_void());
  BOOL bold = FALSE;
  loaded->get_Bold(&bold);
  CY loadedSize{};
  loaded->get_Size(&loadedSize);
  EXPECT_TRUE(bold);
  EXPECT_EQ(loadedSize.int64, 120000);
  VariantClear(&v);
}

// A host that keeps its controls in streams: the font and the pictures come back.
TEST_F(DragBoxObjectTest, FontAndPicturesRoundTripThroughASavedStream) {
  ComRef<IDispatch> box = NewBox();
  ComRef<IPersistStreamInit> persist;
  box->QueryInterface(IID_IPersistStreamInit, persist.put_void());
  ASSERT_EQ(S_OK, persist->InitNew());
  ComRef<IPictureDisp> picture = CursorPicture(IDC_CROSS);
  PutObject(box.get(), kPicture, picture.get());
  // A size of 135000 in CY is 13.5. Bold weight, and italic TRUE.
  FONTDESC desc{sizeof desc, const_cast<LPOLESTR>(L"Tahoma"), {{135000, 0}}, FW_BOLD, DEFAULT_CHARSET, TRUE, FALSE,
                FALSE};
  ComRef<IDispatch> font;
  ASSERT_EQ(S_OK, OleCreateFontIndirect(&desc, IID_IDispatch, font.put_void()));
  PutObject(box.get(), IdOf(box.get(), L"Font"), font.get());
  ComRef<IStream> stream;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, stream.put()));
  ASSERT_EQ(S_OK, persist->Save(stream.get(), TRUE));

  const LARGE_INTEGER start{};
  // The stream is rewound to the start before Load reads what Save wrote.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ComRef<IDispatch> copy = NewBox();
  ComRef<IPersistStreamInit> loader;
  copy->QueryInterface(IID_IPersistStreamInit, loader.put_void());
  ASSERT_EQ(S_OK, loader->Load(stream.get()));
  VARIANT v = Get(copy.get(), kPicture, VT_EMPTY);
  ASSERT_TRUE(V_VT(&v) == VT_DISPATCH && V_DISPATCH(&v));
  ICONINFO icon{};
  // GetIconInfo succeeds only for an icon or cursor handle, so the picture comes back as an icon.
  // It also creates the bitmaps deleted next.
  ASSERT_TRUE(GetIconInfo(HandleOf(reinterpret_cast<IPictureDisp*>(V_DISPATCH(&v))), &icon));  // an icon again
  DeleteObject(icon.hbmMask);
  if (icon.hbmColor) DeleteObject(icon.hbmColor);
  VariantClear(&v);
  v = Get(copy.get(), IdOf(copy.get(), L"Font"), VT_EMPTY);
  ComRef<IFont> loaded;
  ASSERT_TRUE(V_VT(&v) == VT_DISPATCH && V_DISPATCH(&v));
  V_DISPATCH(&v)->QueryInterface(IID_IFont, loaded.put_void());
  VariantClear(&v);
  ASSERT_TRUE(loaded);
  BSTR name = nullptr, savedName = nullptr;
  BOOL bold = FALSE, italic = FALSE;
  CY size{};
  // The saved font's reported face name is the one to compare, not the literal it was created
  // with.
  font.As<IFont>(IID_IFont)->get_Name(&savedName);  // the face the platform found for Tahoma
  loaded->get_Name(&name);
  loaded->get_Bold(&bold);
  loaded->get_Italic(&italic);
  loaded->get_Size(&size);
  EXPECT_STREQ(savedName, name);
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  EXPECT_EQ(135000, size.int64);
  SysFreeString(name);
  SysFreeString(savedName);
}

TEST_F(DragBoxObjectTest, SavedUserScaleIsRestoredAndOthersKeepTheirMode) {
  ComRef<PropertyBag> bag(PropertyBag::Create());
  bag->Release();
  VARIANT v;
  V_VT(&v) = VT_R4;
  V_R4(&v) = 100;
  bag->Write(L"ScaleWidth", &v);
  V_R4(&v) = 50;
  bag->Write(L"ScaleHeight", &v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = 3;
  // Saved sizes with ScaleMode 3.
  bag->Write(L"ScaleMode", &v);
  ComRef<IDispatch> box = NewBox();
  ComRef<IPersistPropertyBag> loader;
  box->QueryInterface(IID_IPersistPropertyBag, loader.put_void());
  ASSERT_EQ(S_OK, loader->Load(bag.get(), nullptr));
  // The sizes in the bag do not turn ScaleMode 3 into a user scale.
  EXPECT_EQ(GetLong(box.get(), L"ScaleMode"), 3);  // saved sizes do not make a user scale

  V_I4(&v) = 0;
  // With ScaleMode 0, the same saved sizes are restored as the custom scale.
  bag->Write(L"ScaleMode", &v);
  ComRef<IDispatch> user = NewBox();
  user->QueryInterface(IID_IPersistPropertyBag, loader.put_void());
  ASSERT_EQ(S_OK, loader->Load(bag.get(), nullptr));
  EXPECT_EQ(GetLong(user.get(), L"ScaleMode"), 0);
  EXPECT_DOUBLE_EQ(GetDouble(user.get(), L"ScaleWidth"), 100);
  EXPECT_DOUBLE_EQ(GetDouble(user.get(), L"ScaleHeight"), 50);
}

}  // namespace
}  // namespace albrix::test
