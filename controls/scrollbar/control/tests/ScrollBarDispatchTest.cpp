// The scroll-bar controls through IDispatch by member identifier, as a host calls them.
#include <windows.h>

#include <gtest/gtest.h>

#include "ControlPicture.h"
#include "PropertyBag.h"
#include "ScrollBarCases.h"
#include "TestPictures.h"

namespace albrix::test {
namespace {

// Expected in CallResult.scode when a put fails with DISP_E_EXCEPTION; each is compared as a whole
// value.
constexpr SCODE kError382 = SCODE(0x800A017E);
constexpr SCODE kError2048 = SCODE(0x800A0800);
constexpr SCODE kError380 = SCODE(0x800A017C);

using ScrollBarDispatchTest = ScrollBarTest;

// Reads every property once on a fresh run-time control. The skin's bitmap must match
// BarCase.skin: 64 by 68 for the vertical bar, 68 by 64 for the horizontal one.
TEST_P(ScrollBarDispatchTest, NewControlHasThePublishedDefaults) {
  Site();
  EXPECT_EQ(0, GetLong(kValue));
  EXPECT_EQ(0, GetLong(kMin));
  EXPECT_EQ(100, GetLong(kMax));
  EXPECT_EQ(10, GetLong(kLargeChange));
  EXPECT_EQ(1, GetLong(kSmallChange));
  EXPECT_EQ(3, GetLong(kBarTopSize));
  EXPECT_EQ(0, GetLong(kFold));
  EXPECT_EQ(0, GetLong(kMousePointer));
  EXPECT_EQ(0xFF00FFu, GetColor(kMaskColor));
  EXPECT_TRUE(GetBool(kUniform));
  EXPECT_TRUE(GetBool(kStretchSkin));
  EXPECT_TRUE(GetBool(kEnabled));
  EXPECT_FALSE(GetBool(kTheme));
  // Hwnd reports the control window's own handle, compared as a long.
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(Window()), GetLong(kHwnd));
  BITMAP skin{};
  ASSERT_TRUE(GetObjectW(PictureHandle(GetPicture(Control(), kSkin).get()), sizeof skin, &skin));
  EXPECT_EQ(Bar().skin.cx, skin.bmWidth);
  EXPECT_EQ(Bar().skin.cy, skin.bmHeight);
}

// With Min 0 and Max 100, Min 100 and Min 150 are refused because they are not below Max, and Max
// 0 because it is not above Min. Each put still returns S_OK, and neither a Change event nor a
// property notification follows.
TEST_P(ScrollBarDispatchTest, MinNotBelowMaxIsIgnoredWithoutError) {
  Site();
  EXPECT_EQ(S_OK, PutLong(kMin, 100).hr);
  EXPECT_EQ(S_OK, PutLong(kMin, 150).hr);
  EXPECT_EQ(0, GetLong(kMin));
  EXPECT_EQ(S_OK, PutLong(kMax, 0).hr);
  EXPECT_EQ(100, GetLong(kMax));
  EXPECT_EQ(0u, Changes());
  EXPECT_TRUE(container.ChangedProperties().empty());
}

TEST_P(ScrollBarDispatchTest, MinAboveValueMovesValueUpWithChange) {
  Site();
  PutLong(kValue, 5);
  // Clearing drops the Change raised by setting Value to 5, so only the Change caused by Min is
  // counted.
  container.Events().Clear();
  EXPECT_EQ(S_OK, PutLong(kMin, 20).hr);
  EXPECT_EQ(20, GetLong(kMin));
  EXPECT_EQ(20, GetLong(kValue));
  EXPECT_EQ(1u, Changes());
}

TEST_P(ScrollBarDispatchTest, MaxBelowValueMovesValueDownWithChange) {
  Site();
  PutLong(kValue, 80);
  container.Events().Clear();
  EXPECT_EQ(S_OK, PutLong(kMax, 50).hr);
  EXPECT_EQ(50, GetLong(kValue));
  EXPECT_EQ(1u, Changes());
}

TEST_P(ScrollBarDispatchTest, ValueBeyondMaxEndsAtMaxWithChangeEvenWhenAlreadyThere) {
  Site();
  // 500 is clamped to Max 100 and still counts as a change.
  EXPECT_EQ(S_OK, PutLong(kValue, 500).hr);
  EXPECT_EQ(100, GetLong(kValue));
  EXPECT_EQ(1u, Changes());
  long seen = -1;
  container.Events().handler = [&](DISPID id, DISPPARAMS&) {
    if (id == kChangeEvent) seen = GetLong(kValue);  // Value already follows inside the event
  };
  // Value is already 100, yet the put raises Change again; the handler reads 100 from inside the
  // event.
  PutLong(kValue, 500);
  EXPECT_EQ(2u, Changes());
  EXPECT_EQ(100, seen);
  // -7 clamps to Min 0. None of these puts raises Scroll.
  PutLong(kValue, -7);
  EXPECT_EQ(0, GetLong(kValue));
  EXPECT_EQ(0u, Scrolls());
}

TEST_P(ScrollBarDispatchTest, PutsTellTheHostWhatChanged) {
  Site();
  PutLong(kLargeChange, 20);
  PutLong(kSmallChange, 2);
  PutLong(kBarTopSize, 4);
  PutLong(kFold, 1);
  PutBool(kStretchSkin, false);
  // Notifications arrive in the order of the puts, exactly one per put.
  EXPECT_EQ((std::vector<DISPID>{kLargeChange, kSmallChange, kBarTopSize, kFold, kStretchSkin}),
            container.ChangedProperties());
  EXPECT_EQ(20, GetLong(kLargeChange));
  EXPECT_EQ(1, GetLong(kFold));
}

TEST_P(ScrollBarDispatchTest, WheelOnTheWatchedWindowStepsValueByOne) {
  Site();
  // A separate top-level window whose wheel messages the control is told to follow.
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  long watched = static_cast<long>(reinterpret_cast<LONG_PTR>(other));
  // WatchWheel takes the window handle by reference, as a long.
  ASSERT_EQ(S_OK, CallWithLongRef(Control(), kWatchWheel, watched).hr);
  PutLong(kValue, 50);
  container.Events().Clear();
  // Each wheel message moves Value by one step, whatever its size. +120 takes 50 to 49, then -360
  // takes 49 back to 50, giving two Changes.
  SendMessageW(other, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(10, 10));  // away from the user
  EXPECT_EQ(49, GetLong(kValue));
  SendMessageW(other, WM_MOUSEWHEEL, MAKEWPARAM(0, -3 * WHEEL_DELTA), MAKELPARAM(10, 10));  // three notches: one step
  EXPECT_EQ(50, GetLong(kValue));
  EXPECT_EQ(2u, Changes());

  PutLong(kValue, 100);
  container.Events().Clear();
  SendMessageW(other, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(10, 10));
  EXPECT_EQ(100, GetLong(kValue));
  EXPECT_EQ(1u, Changes()) << "a notch toward the user at Max still raises Change";

  // Watching 0 stops the following: the next notch leaves Value at 100.
  long none = 0;
  ASSERT_EQ(S_OK, CallWithLongRef(Control(), kWatchWheel, none).hr);
  SendMessageW(other, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(10, 10));
  EXPECT_EQ(100, GetLong(kValue));
  DestroyWindow(other);
}

// Passing zero when nothing is watched returns S_OK and leaves Value alone.
TEST_P(ScrollBarDispatchTest, WatchWheelZeroWithNothingWatchedDoesNothing) {
  Site();
  long none = 0;
  CallResult call = CallWithLongRef(Control(), kWatchWheel, none);
  EXPECT_EQ(S_OK, call.hr);
  EXPECT_EQ(0, GetLong(kValue));
}

// At run time Uniform refuses any put, raising an exception whose source is the bar's caption, and
// the property keeps True.
TEST_P(ScrollBarDispatchTest, UniformAtRunTimeRaises382WithTheFamilyCaption) {
  Site();
  CallResult call = PutBool(kUniform, false);
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(kError382, call.scode);
  EXPECT_EQ(Bar().source, call.source);
  EXPECT_EQ(L"运行时不支持设置该属性", call.description);
  EXPECT_TRUE(GetBool(kUniform));
}

// At design time with Theme on, the Uniform put succeeds but neither the value nor the host sees a
// change. The list is cleared first so the Theme put's own notification does not count.
TEST_P(ScrollBarDispatchTest, UniformAtDesignTimeWhileThemedChangesNothing) {
  Site(Placed(Bar(), 100, false));
  ASSERT_EQ(S_OK, PutBool(kTheme, true).hr);
  container.ChangedProperties().clear();
  EXPECT_EQ(S_OK, PutBool(kUniform, false).hr);
  EXPECT_TRUE(GetBool(kUniform));
  EXPECT_TRUE(container.ChangedProperties().empty());
}

// Turning Uniform off keeps the same bitmap handle as the control's own skin. GetObjectW
// succeeding shows the bitmap is still alive, and turning Uniform back on still gives that handle.
TEST_P(ScrollBarDispatchTest, UniformOffAtDesignTimeKeepsTheSkinAsItsOwn) {
  Site(Placed(Bar(), 100, false));
  const HANDLE shared = PictureHandle(GetPicture(Control(), kSkin).get());
  ASSERT_EQ(S_OK, PutBool(kUniform, false).hr);
  EXPECT_FALSE(GetBool(kUniform));
  EXPECT_EQ(shared, PictureHandle(GetPicture(Control(), kSkin).get()));
  BITMAP info{};
  EXPECT_TRUE(GetObjectW(shared, sizeof info, &info)) << "the own reference keeps the picture";
  ASSERT_EQ(S_OK, PutBool(kUniform, true).hr);
  EXPECT_EQ(shared, PictureHandle(GetPicture(Control(), kSkin).get()));
}

// The first control sets an 80 by 80 skin while uniform, which makes it the shared skin. The
// second opts out and reloads its default skin, 16 across. When it opts back in, it takes the
// shared skin and, after its next paint, the 20 across that skin gives.
TEST_P(ScrollBarDispatchTest, UniformOnAtDesignTimeTakesTheSharedSkinAndItsSize) {
  Site(Placed(Bar(), 100, false));
  ComRef<IPictureDisp> big = BitmapPicture(80, 80, RGB(10, 20, 30));
  ASSERT_EQ(S_OK, PutRef(Control(), kSkin, big.get()).hr);  // the shared skin now
  TestContainer second;
  ComRef<IUnknown> other;
  Site(second, other, Placed(Bar(), 100, false));
  Variant off(false), on(true);
  ASSERT_EQ(S_OK, PutBool(kUniform, false).hr);
  ASSERT_EQ(S_OK, Put(second.Control(), kUniform, off).hr);
  ASSERT_EQ(S_OK, PutRef(second.Control(), kSkin, nullptr).hr);  // its own default skin
  RECT r{};
  GetClientRect(second.ControlWindow(), &r);
  EXPECT_EQ(16, Across(Bar(), SIZE{r.right, r.bottom}));
  ASSERT_EQ(S_OK, PutBool(kUniform, true).hr);  // the first one shares again
  ASSERT_EQ(S_OK, Put(second.Control(), kUniform, on).hr);
  // The second control resizes to the shared skin only when it paints.
  SendMessageW(second.ControlWindow(), WM_PAINT, 0, 0);
  GetClientRect(second.ControlWindow(), &r);
  EXPECT_EQ(20, Across(Bar(), SIZE{r.right, r.bottom}));
  EXPECT_EQ(PictureHandle(big.get()), PictureHandle(GetPicture(second.Control(), kSkin).get()));
}

// An icon picture is refused as a skin, and the previous bitmap handle stays in place.
TEST_P(ScrollBarDispatchTest, SkinThatIsNotABitmapRaises2048AndChangesNothing) {
  Site();
  const HANDLE before = PictureHandle(GetPicture(Control(), kSkin).get());
  ComRef<IPictureDisp> icon = IconPicture();
  ASSERT_TRUE(icon);
  CallResult call = PutRef(Control(), kSkin, icon.get());
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(kError2048, call.scode);
  EXPECT_EQ(Bar().source, call.source);
  EXPECT_EQ(L"不支持的图片格式!", call.description);
  EXPECT_EQ(before, PictureHandle(GetPicture(Control(), kSkin).get()));
}

// Passing no picture reloads the default skin: its width matches BarCase.skin again and the bar
// goes from 20 back to 16 across.
TEST_P(ScrollBarDispatchTest, NoSkinGivenLoadsTheDefaultSkinAfresh) {
  Site();
  ComRef<IPictureDisp> big = BitmapPicture(80, 80, RGB(10, 20, 30));
  ASSERT_EQ(S_OK, PutRef(Control(), kSkin, big.get()).hr);
  EXPECT_EQ(20, Across(Bar(), ClientSize()));
  ASSERT_EQ(S_OK, PutRef(Control(), kSkin, nullptr).hr);
  BITMAP skin{};
  ASSERT_TRUE(GetObjectW(PictureHandle(GetPicture(Control(), kSkin).get()), sizeof skin, &skin));
  EXPECT_EQ(Bar().skin.cx, skin.bmWidth);
  EXPECT_EQ(16, Across(Bar(), ClientSize()));
}

// 42 is refused. 99 is accepted and, as the message tests show, makes the cursor the MouseIcon.
TEST_P(ScrollBarDispatchTest, InvalidMousePointerRaises380) {
  Site();
  EXPECT_EQ(kError380, PutLong(kMousePointer, 42).scode);
  EXPECT_EQ(S_OK, PutLong(kMousePointer, 99).hr);
  EXPECT_EQ(99, GetLong(kMousePointer));
}

// Both controls are shown and uniform, so a skin set on the first is reported by the second as
// well.
TEST_P(ScrollBarDispatchTest, TwoUniformInstancesShareANewSkinAndTheLastOneReleasesIt) {
  TestContainer::Options shown = Placed(Bar(), 100);
  shown.show = true;
  Site(shown);
  TestContainer second;
  ComRef<IUnknown> other;
  Site(second, other, shown);
  const HWND otherWindow = second.ControlWindow();

  ComRef<IPictureDisp> skin = BitmapPicture(80, 80, RGB(0, 128, 0));  // cells of 20 x 20
  const HANDLE bitmap = PictureHandle(skin.get());
  ASSERT_EQ(S_OK, PutRef(Control(), kSkin, skin.get()).hr);
  skin.reset();  // the controls keep it alive now
  EXPECT_EQ(20, Across(Bar(), ClientSize()));
  EXPECT_EQ(bitmap, PictureHandle(GetPicture(second.Control(), kSkin).get()));

  SendMessageW(otherWindow, WM_PAINT, 0, 0);  // the other instance's next paint
  RECT r{};
  GetClientRect(otherWindow, &r);
  EXPECT_EQ(20, Across(Bar(), SIZE{r.right, r.bottom}));

  // Unsiting and releasing the first control leaves the bitmap valid. Only releasing the second
  // deletes it, which GetObjectW failing confirms.
  container.Unsite();
  control.reset();
  BITMAP info{};
  EXPECT_TRUE(GetObjectW(bitmap, sizeof info, &info)) << "the shared skin outlives the first instance";
  SendMessageW(otherWindow, WM_PAINT, 0, 0);
  second.Unsite();
  other.reset();
  EXPECT_FALSE(GetObjectW(bitmap, sizeof info, &info)) << "the last instance releases the shared skin";
}

// Asked for 20 along, the bar grows to 34; asked for 150, it keeps 150. Across is 16 either way.
TEST_P(ScrollBarDispatchTest, DefaultSkinSizesTheBarToOneCellAcrossAndTwoAlong) {
  Site(Placed(Bar(), 20));
  EXPECT_EQ(16, Across(Bar(), ClientSize()));
  EXPECT_EQ(34, Along(Bar(), ClientSize()));
  ComRef<IOleObject> object = control.As<IOleObject>(IID_IOleObject);
  SIZEL extent{};
  object->GetExtent(DVASPECT_CONTENT, &extent);
  HDC screen = GetDC(nullptr);
  // The extent is in HIMETRIC, 2540 per inch. At 96 dpi, 16 pixels give MulDiv(16, 2540, 96) =
  // 423.
  EXPECT_EQ(MulDiv(16, 2540, GetDeviceCaps(screen, Bar().vertical ? LOGPIXELSX : LOGPIXELSY)),
            Bar().vertical ? extent.cx : extent.cy);
  ReleaseDC(nullptr, screen);

  container.Unsite();
  Site(Placed(Bar(), 150));
  EXPECT_EQ(16, Across(Bar(), ClientSize()));
  EXPECT_EQ(150, Along(Bar(), ClientSize()));
  // A host that makes it wider gets it back to one cell.
  if (Bar().vertical)
    MoveWindow(Window(), 10, 10, 40, 150, TRUE);
  else
    MoveWindow(Window(), 10, 10, 150, 40, TRUE);
  EXPECT_EQ(16, Across(Bar(), ClientSize()));
}

// With Theme on, the across size comes from the system scroll-bar metric, and the length is the
// larger of 34 and twice the metric: a metric of 17 gives 34, one of 20 gives 40. Turning Theme
// off returns the bar to 16 across.
TEST_P(ScrollBarDispatchTest, ThemeModeUsesTheSystemScrollBarMetric) {
  Site(Placed(Bar(), 20));
  const long metric = GetSystemMetrics(Bar().vertical ? SM_CXVSCROLL : SM_CXHSCROLL);
  ASSERT_EQ(S_OK, PutBool(kTheme, true).hr);
  EXPECT_EQ(metric, Across(Bar(), ClientSize()));
  EXPECT_EQ(std::max(34L, 2 * metric), Along(Bar(), ClientSize()));
  ASSERT_EQ(S_OK, PutBool(kTheme, false).hr);
  EXPECT_EQ(16, Across(Bar(), ClientSize()));
}

// Magenta is the default MaskColor and is not drawn. Once MaskColor is green, the skin's magenta
// pixels appear in the drawing.
TEST_P(ScrollBarDispatchTest, MaskColourSetAtRunTimeReachesTheDrawingAtOnce) {
  Site(Placed(Bar(), 200));
  PutLong(kLargeChange, 100);  // a thumb long enough for its grip
  const SIZE size = ClientSize();
  const COLORREF magenta = RGB(255, 0, 255);
  const RECT all{0, 0, size.cx, size.cy};
  EXPECT_EQ(0, ControlPicture(control.get(), size.cx, size.cy).CountOf(magenta, all));
  ASSERT_EQ(S_OK, PutLong(kMaskColor, RGB(0, 255, 0)).hr);
  EXPECT_GT(ControlPicture(control.get(), size.cx, size.cy).CountOf(magenta, all), 0);
}

// Enabled is written to and read from the window itself, so a host's EnableWindow is seen at once.
// Refresh is invoked as a method with no arguments.
TEST_P(ScrollBarDispatchTest, EnabledFollowsTheWindow) {
  Site();
  ASSERT_EQ(S_OK, PutBool(kEnabled, false).hr);
  EXPECT_FALSE(IsWindowEnabled(Window()));
  EXPECT_FALSE(GetBool(kEnabled));
  EnableWindow(Window(), TRUE);  // a container passing its state on
  EXPECT_TRUE(GetBool(kEnabled));
  EXPECT_EQ(S_OK, Invoke(Control(), kRefresh, DISPATCH_METHOD, nullptr, 0, nullptr).hr);
}

// Nine long properties are saved under their names with the values put. StretchSkin and Enabled
// are saved as booleans, and Skin is saved even at its default. Uniform and Theme, left at their
// defaults, are not saved.
TEST_P(ScrollBarDispatchTest, PropertiesRoundTripThroughAPropertyBagWithTheirKeys) {
  Site();
  PutLong(kMin, -10);
  PutLong(kMax, 40);
  PutLong(kValue, 7);
  PutLong(kLargeChange, 5);
  PutLong(kSmallChange, 2);
  PutLong(kBarTopSize, 4);
  PutLong(kFold, 1);
  PutLong(kMaskColor, 0x00FF00);
  PutLong(kMousePointer, 2);
  PutBool(kStretchSkin, false);
  PutBool(kEnabled, false);
  ComRef<PropertyBag> bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  ComRef<IPersistPropertyBag> persist = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_EQ(S_OK, persist->Save(bag.get(), TRUE, FALSE));
  const struct {
    const wchar_t* key;
    long value;
  } saved[] = {{L"Min", -10}, {L"Max", 40},        {L"Value", 7},     {L"LargeChange", 5}, {L"SmallChange", 2},
               {L"BarTopSize", 4}, {L"Fold", 1}, {L"MaskColor", 0x00FF00}, {L"MousePointer", 2}};
  for (auto& entry : saved) {
    const VARIANT* v = bag->Find(entry.key);
    ASSERT_TRUE(v) << entry.key;
    EXPECT_EQ(entry.value, V_I4(v)) << entry.key;
  }
  ASSERT_TRUE(bag->Find(L"StretchSkin"));
  EXPECT_EQ(VARIANT_FALSE, V_BOOL(bag->Find(L"StretchSkin")));
  ASSERT_TRUE(bag->Find(L"Enabled"));
  ASSERT_TRUE(bag->Find(L"Skin")) << "the skin is always saved";
  EXPECT_FALSE(bag->Find(L"Uniform")) << "defaults are left out";
  EXPECT_FALSE(bag->Find(L"Theme"));

  TestContainer loaded;
  ComRef<IUnknown> copy;
  TestContainer::Options options;
  options.saved = bag.get();
  Site(loaded, copy, options);
  IDispatch* c = loaded.Control();
  Variant v;
  // Kept in the same order as saved, so index i pairs an identifier with its key and value.
  const DISPID ids[] = {kMin, kMax, kValue, kLargeChange, kSmallChange, kBarTopSize, kFold, kMaskColor, kMousePointer};
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    Variant read;
    Get(c, ids[i], read);
    EXPECT_EQ(saved[i].value, read.lVal) << saved[i].key;  // the colour, unsigned, has the same bits
  }
  Get(c, kStretchSkin, v);
  EXPECT_EQ(VARIANT_FALSE, v.boolVal);
  Variant enabled;
  Get(c, kEnabled, enabled);
  EXPECT_EQ(VARIANT_FALSE, enabled.boolVal);
}

// Save leaves the stream at its end, so it is rewound before a new control loads it. The 80 by 80
// skin and Value 42 both come back.
TEST_P(ScrollBarDispatchTest, SkinAndPropertiesSurviveAStream) {
  Site();
  ComRef<IPictureDisp> skin = BitmapPicture(80, 80, RGB(200, 40, 40));
  ASSERT_EQ(S_OK, PutRef(Control(), kSkin, skin.get()).hr);
  PutLong(kValue, 42);
  ComRef<IStream> stream;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, stream.put()));
  ComRef<IPersistStreamInit> persist = control.As<IPersistStreamInit>(IID_IPersistStreamInit);
  ASSERT_EQ(S_OK, persist->Save(stream.get(), TRUE));
  container.Unsite();
  control.reset();

  const LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ComRef<IUnknown> copy = Create();
  ComRef<IPersistStreamInit> load = copy.As<IPersistStreamInit>(IID_IPersistStreamInit);
  ASSERT_EQ(S_OK, load->Load(stream.get()));
  ComRef<IDispatch> loaded = copy.As<IDispatch>(IID_IDispatch);
  Variant value;
  Get(loaded.get(), kValue, value);
  EXPECT_EQ(42, value.lVal);
  BITMAP info{};
  ASSERT_TRUE(GetObjectW(PictureHandle(GetPicture(loaded.get(), kSkin).get()), sizeof info, &info));
  EXPECT_EQ(80, info.bmWidth);
  EXPECT_EQ(80, info.bmHeight);
}

// A bag can hold Min equal to Max, which a put of Min refuses. Loaded that way, the control draws
// with S_OK, and clicks, a drag and Page Down all leave Value at 50.
TEST_P(ScrollBarDispatchTest, SavedMinEqualToMaxDrawsAndBehaves) {
  ComRef<PropertyBag> bag = ComRef<PropertyBag>::Adopt(PropertyBag::Create());
  Variant fifty(50L);
  bag->Write(L"Min", &fifty);
  bag->Write(L"Max", &fifty);
  bag->Write(L"Value", &fifty);
  TestContainer::Options options = Placed(Bar(), 120);
  options.saved = bag.get();
  Site(options);
  EXPECT_EQ(50, GetLong(kMin));
  EXPECT_EQ(50, GetLong(kMax));
  ControlPicture picture(control.get(), 16, 120);
  EXPECT_EQ(S_OK, picture.Drawn());
  Send(WM_PAINT);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(Bar(), 8, 60));
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(Bar(), 8, 90));
  Send(WM_LBUTTONUP, 0, At(Bar(), 8, 90));
  Send(WM_KEYDOWN, VK_NEXT);
  EXPECT_EQ(50, GetLong(kValue));
}

// At run time, the control window's procedure differs from its class procedure. After the window
// is destroyed, Hwnd reads 0 and Value still accepts puts.
TEST_P(ScrollBarDispatchTest, RunTimeWindowIsSubclassedAndGivenBackWhenDestroyed) {
  Site();
  const LONG_PTR classProcedure = GetClassLongPtrW(Window(), GCLP_WNDPROC);
  EXPECT_NE(classProcedure, GetWindowLongPtrW(Window(), GWLP_WNDPROC));
  DestroyWindow(Window());
  EXPECT_EQ(0, GetLong(kHwnd)) << "the framework saw the window go";
  EXPECT_EQ(S_OK, PutLong(kValue, 3).hr);
  EXPECT_EQ(3, GetLong(kValue));
}

// At design time the window keeps its class procedure.
TEST_P(ScrollBarDispatchTest, DesignTimeWindowKeepsItsClassProcedure) {
  Site(Placed(Bar(), 100, false));
  EXPECT_EQ(GetClassLongPtrW(Window(), GCLP_WNDPROC), GetWindowLongPtrW(Window(), GWLP_WNDPROC));
  EXPECT_EQ(16, Across(Bar(), ClientSize()));
}

// Every test runs once per case, with the test name suffixed by CaseName.
INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarDispatchTest, ::testing::Values(kVSBar, kHSBar), CaseName);

}  // namespace
}  // namespace albrix::test
