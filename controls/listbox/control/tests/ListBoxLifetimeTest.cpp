// The list box over many lifetimes and many paints: nothing of a control stays behind, in
// each style, skinned and themed; the shared skins live as long as their last user.
#include <windows.h>

#include <gtest/gtest.h>

#include "ControlPicture.h"
#include "GuiObjectCount.h"
#include "ListBoxTesting.h"
#include "TestPictures.h"

namespace albrix::test {
namespace {

struct Look {
  const char* name;
  long style;
  bool theme;
};

class ListBoxLifetimeTest : public ListBoxTest, public ::testing::WithParamInterface<Look> {
 protected:
  // One control's life: shown, filled, painted, pressed, dragged, scrolled, gone.
  void Cycle() {
    TestContainer::Options options;
    options.show = true;
    options.position = RECT{10, 10, 160, 10 + HeightForRows(5)};
    control = library.Create(CLSID_vmListBox);
    ASSERT_EQ(S_OK, container.Site(control.get(), options));
    PutLong(kStyle, GetParam().style);
    PutBool(kTheme, GetParam().theme);
    AddItems(12);
    UpdateWindow(container.Window());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, ClientSize().cy - 1));  // starts the auto-scroll timer
    Send(WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(40, 20));
    Send(WM_MOUSELEAVE);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
    Send(WM_KEYDOWN, VK_END);
    Send(WM_PAINT);
    { ControlPicture picture(control.get(), ClientSize().cx, ClientSize().cy); }
    container.Unsite();
    control.reset();
  }
};

// Over the six looks: 210 lives and 10,200 paints (a themed paint is slow under Wine; a leak
// of one object per life or per paint shows in each look alone).
constexpr int kLives = 35;
constexpr int kPaints = 1700;

TEST_P(ListBoxLifetimeTest, ThirtyFiveControlsLeaveNoGuiObjects) {
  for (int i = 0; i < 3; ++i) Cycle();  // first-use objects: window class, theme data, caches
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < kLives; ++i) Cycle();
  const GuiObjectCount after = GuiObjectCount::Now();
  EXPECT_GT(before.gdi, 0u);
  // A control that leaks leaks in every life: kLives objects at least. The platform's own
  // bounded caches (cached window device contexts, visual-style images) may still take a
  // few when the machine is busy.
  EXPECT_LT(after.gdi, before.gdi + kLives);
  EXPECT_EQ(before.user, after.user);
}

TEST_P(ListBoxLifetimeTest, SeventeenHundredPaintsLeaveNoGuiObjects) {
  SiteRows(5);
  PutLong(kStyle, GetParam().style);
  PutBool(kTheme, GetParam().theme);
  AddItems(12);
  SetSelected(3, true);
  // A colour put repaints the whole window: frame, rows and bar; a scroll repaints the rows.
  const auto paint = [&](int i) {
    if (i % 2)
      PutLong(kBackColor, 0xFAFAFA - (i % 7));
    else
      PutLong(kTopIndex, i % 8);
  };
  for (int i = 0; i < 20; ++i) paint(i);
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int i = 0; i < kPaints; ++i) paint(i);
  const GuiObjectCount after = GuiObjectCount::Now();
  // A leak in the paint leaks in every paint; the platform's bounded caches (window device
  // contexts, visual-style images) took three more once on a busy machine.
  EXPECT_LT(after.gdi, before.gdi + 20);
  EXPECT_EQ(before.user, after.user);
}

INSTANTIATE_TEST_SUITE_P(Looks, ListBoxLifetimeTest,
                         ::testing::Values(Look{"Stand", kStand, false}, Look{"Check", kCheck, false},
                                           Look{"MultipleSelect", kMultipleSelect, false},
                                           Look{"ThemedStand", kStand, true}, Look{"ThemedCheck", kCheck, true},
                                           Look{"ThemedMultipleSelect", kMultipleSelect, true}),
                         [](const auto& info) { return info.param.name; });

using ListBoxSkinTest = ListBoxTest;

TEST_F(ListBoxSkinTest, TwoInstancesShareOneSkinWhichGoesWithTheLast) {
  SiteRows(5);
  TestContainer second;
  ComRef<IUnknown> other = library.Create(CLSID_vmListBox);
  ASSERT_EQ(S_OK, second.Site(other.get()));
  Variant mine, theirs;
  ASSERT_EQ(S_OK, Get(Control(), kVSSkin, mine).hr);
  ASSERT_EQ(S_OK, Get(second.Control(), kVSSkin, theirs).hr);
  ASSERT_TRUE(mine.pdispVal);
  EXPECT_EQ(mine.pdispVal, theirs.pdispVal);
  // A new shared skin reaches both.
  ComRef<IPictureDisp> skin = BitmapPicture(64, 68, RGB(1, 2, 3));
  ASSERT_EQ(S_OK, PutRef(Control(), kVSSkin, skin.get()).hr);
  Variant again;
  ASSERT_EQ(S_OK, Get(second.Control(), kVSSkin, again).hr);
  EXPECT_EQ(static_cast<IDispatch*>(skin.get()), again.pdispVal);
  // The picture's references: this test's, the two reads', and the shared slot's.
  VariantClear(&again);
  skin->AddRef();
  const ULONG shared = skin->Release();
  container.Unsite();
  control.reset();
  skin->AddRef();
  EXPECT_EQ(shared, skin->Release());  // one user left: the slot keeps it
  second.Unsite();
  other.reset();
  skin->AddRef();
  EXPECT_EQ(shared - 1, skin->Release());  // the last user gone: the slot let it go
}

TEST_F(ListBoxSkinTest, APictureThatIsNoBitmapIsRefusedWithTheFamilyCaption) {
  SiteRows(5);
  ComRef<IPictureDisp> icon = IconPicture();
  const CallResult call = PutRef(Control(), kVSSkin, icon.get());
  EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 2048), call.scode);
  EXPECT_EQ(kSource, call.source);
  EXPECT_EQ(L"不支持的图片格式!", call.description);
}

TEST_F(ListBoxSkinTest, AtDesignTimeAListLeavesTheSharedSkinWithItsOwnCopyAndJoinsAgain) {
  Site(SIZE{150, HeightForRows(5)}, false);
  TestContainer second;
  ComRef<IUnknown> other = library.Create(CLSID_vmListBox);
  ASSERT_EQ(S_OK, second.Site(other.get()));
  ASSERT_EQ(S_OK, PutBool(kUniform, false).hr);
  EXPECT_FALSE(GetBool(kUniform));
  // Its own skin now: a new one reaches this list only.
  ComRef<IPictureDisp> skin = BitmapPicture(64, 68, RGB(1, 2, 3));
  ASSERT_EQ(S_OK, PutRef(Control(), kVSSkin, skin.get()).hr);
  Variant mine, theirs;
  Get(Control(), kVSSkin, mine);
  Get(second.Control(), kVSSkin, theirs);
  EXPECT_EQ(static_cast<IDispatch*>(skin.get()), mine.pdispVal);
  EXPECT_NE(mine.pdispVal, theirs.pdispVal);
  // Joining again takes the shared skin, which the other list still has.
  ASSERT_EQ(S_OK, PutBool(kUniform, true).hr);
  Variant joined;
  Get(Control(), kVSSkin, joined);
  EXPECT_EQ(theirs.pdispVal, joined.pdispVal);
}

}  // namespace
}  // namespace albrix::test
