// Outlines and screen places of laid-out tips, for cursors in the middle and near the edges.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "BubbleLook.h"
#include "BubbleRegion.h"

namespace albrix::test {
namespace {

// Builds bubble outlines with CreateBubbleRegion for one 120 x 60 layout on a 1024-pixel-wide
// screen, then checks the region's box, points inside and outside it, the placed size and
// position, and where the text rectangles moved. Build fills an Outline with the laid-out size and
// text rectangles and lets CreateBubbleRegion change its place and texts in place; Box and Inside
// read the returned region. The cursor's height decides the direction: mid-screen the bubble sits
// above the cursor with its tail down, near the top it goes below at the proposed y with its tail
// up. Near the left and right edges it is kept five pixels inside the screen, and the tail leans
// toward the cursor. The thought shapes are checked against the cloud size CreateThoughtRegion
// reports.
constexpr int kScreenWidth = 1024;
constexpr SIZE kLaidOut{120, 60};
// The y a bubble takes when it goes below the cursor; the tests expect 420 + 10 then.
constexpr int kProposedY = 420;

struct Outline {
  GdiObject<HRGN> region;
  BubblePlace place;
  BubbleTexts texts;
  // The box starts zeroed and is filled from the region's bounds.
  RECT Box() const {
    RECT box{};
    GetRgnBox(region.get(), &box);
    return box;
  }
  bool Inside(int x, int y) const { return PtInRegion(region.get(), x, y) != FALSE; }
};

// Only the shape and cursor vary; every other input is the same 120 x 60 layout.
Outline Build(long shape, POINT cursor) {
  Outline o;
  o.place.size = kLaidOut;
  o.texts.captionRect = {10, 10, 50, 20};
  o.texts.bodyRect = {10, 30, 100, 50};
  o.region = CreateBubbleRegion(shape, cursor, kScreenWidth, kProposedY, o.place, o.texts);
  return o;
}

// Allows a difference of one pixel on each side of the region's box.
void ExpectNear(const RECT& expected, const RECT& actual) {
  EXPECT_LE(std::abs(expected.left - actual.left), 1) << "left";
  EXPECT_LE(std::abs(expected.top - actual.top), 1) << "top";
  EXPECT_LE(std::abs(expected.right - actual.right), 1) << "right";
  EXPECT_LE(std::abs(expected.bottom - actual.bottom), 1) << "bottom";
}

TEST(BubbleRegionTest, APlainRectangleHasNoRegionAndKeepsItsSize) {
  Outline o = Build(kStdRectangle, {500, 400});
  // A plain rectangle gets no region, so GdiObject holds nothing.
  EXPECT_FALSE(o.region);
  EXPECT_EQ(kLaidOut.cx, o.place.size.cx);
  EXPECT_EQ(kLaidOut.cy, o.place.size.cy);
  // 500 - 80 = 420: the bubble starts 80 pixels left of the cursor.
  EXPECT_EQ(500 - 80, o.place.position.x);
  // 400 - 60 - 10 = 330: the bubble's height plus a ten-pixel gap above the cursor.
  EXPECT_EQ(400 - 60 - 10, o.place.position.y);
}

struct ShapeCase {
  long shape;
  // Expected region box; shapes other than the ellipse reach one pixel past the laid-out size.
  RECT box;       // tail down, cursor mid-screen
  bool corner;    // whether (1, 1) is inside
  bool tail;
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, TailDownAboveTheCursorInTheMiddleOfTheScreen) {
  const ShapeCase& c = GetParam();
  Outline o = Build(c.shape, {500, 400});
  ASSERT_TRUE(o.region);
  ExpectNear(c.box, o.Box());
  EXPECT_EQ(c.corner, o.Inside(1, 1));
  EXPECT_TRUE(o.Inside(60, 30));
  // A tail makes the bubble taller and moves it up by the same amount.
  const int tail = c.tail ? kTailHeight : 0;
  EXPECT_EQ(kLaidOut.cy + tail, o.place.size.cy);
  EXPECT_EQ(500 - 80, o.place.position.x);
  EXPECT_EQ(400 - 60 - tail - 10, o.place.position.y);
  EXPECT_EQ(10, o.texts.captionRect.top);  // the texts stay where they were laid out
  if (c.tail) {
    // The tail sits under the cursor, 80 pixels from the bubble's left, inside the region below
    // the 60-pixel body.
    EXPECT_TRUE(o.Inside(73, 60 + 16)) << "inside the tail near its tip";
    EXPECT_FALSE(o.Inside(110, 60 + 10)) << "beside the tail";
  }
}

// Only the rectangle with a tail keeps (1, 1) inside; the rounded and elliptic outlines cut that
// corner.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(ShapeCase{kRectangleTail, {0, 0, 121, 81}, true, true},
                    ShapeCase{kRoundRect, {0, 0, 121, 61}, false, false},
                    ShapeCase{kRoundrectTail, {0, 0, 121, 81}, false, true},
                    ShapeCase{kElliptic, {0, 0, 120, 60}, false, false}));

TEST(BubbleRegionTest, AnEllipseKeepsTheExactSizeWhileOtherShapesReachAPixelFurther) {
  Outline ellipse = Build(kElliptic, {500, 400});
  Outline round = Build(kRoundRect, {500, 400});
  EXPECT_EQ(round.Box().right - 1, ellipse.Box().right);
  EXPECT_EQ(round.Box().bottom - 1, ellipse.Box().bottom);
}

TEST(BubbleRegionTest, AnEllipseWithATailHasItsTailBelow) {
  Outline o = Build(kEllipticTail, {500, 400});
  ExpectNear({0, 0, 121, 81}, o.Box());
  EXPECT_TRUE(o.Inside(76, 60 + 16));
  EXPECT_FALSE(o.Inside(1, 1));
}

TEST(BubbleRegionTest, NearTheRightEdgeTheBubbleEndsFivePixelsBeforeItAndItsTailLeansRight) {
  Outline o = Build(kRoundrectTail, {1010, 400});
  // The cursor would put the left at 1010 - 80 = 930 and the right at 1050, past the screen, so
  // the left becomes 1024 - 120 - 5 = 899.
  EXPECT_EQ(kScreenWidth - 120 - 5, o.place.position.x);
  // shift = 930 + 120 - 1024 = 26: the tip at 26 + 80.
  EXPECT_TRUE(o.Inside(100, 60 + 18));
  EXPECT_FALSE(o.Inside(80, 60 + 18));
}

TEST(BubbleRegionTest, NearTheLeftEdgeTheBubbleStartsAtFive) {
  Outline o = Build(kRectangleTail, {10, 400});
  // 10 - 80 = -70 would start off the screen, so the left becomes 5.
  EXPECT_EQ(5, o.place.position.x);
  // shift = -70 - 5: the tip at 5, left of the tail's base.
  EXPECT_TRUE(o.Inside(10, 60 + 17));
  EXPECT_FALSE(o.Inside(40, 60 + 17));
}

TEST(BubbleRegionTest, NearTheTopTheBubbleGoesBelowWithItsTailOnTopAndItsTextsLower) {
  // At cursor y 30 a bubble above would leave the screen, so every tailed shape goes below it.
  for (long shape : {kRectangleTail, kRoundrectTail, kEllipticTail, kComicThought}) {
    Outline o = Build(shape, {500, 30});
    ASSERT_TRUE(o.region) << shape;
    EXPECT_EQ(kProposedY + 10, o.place.position.y) << shape;
    EXPECT_LE(o.Box().top, 1) << shape;
    // The comic thought's size and text shift come from its cloud, checked in its own test below.
    if (shape != kComicThought) {
      // The tail on top pushes the texts down by 20, from 10 to 30, and adds 20 to the height.
      EXPECT_EQ(30, o.texts.captionRect.top) << shape;
      EXPECT_EQ(kLaidOut.cy + 20, o.place.size.cy) << shape;
      EXPECT_TRUE(o.Inside(75, 4)) << "the tail's tip, shape " << shape;
      EXPECT_FALSE(o.Inside(110, 10)) << shape;
    }
  }
  // A shape without a tail also goes below, but its texts stay where they were laid out.
  Outline plain = Build(kRoundRect, {500, 30});
  EXPECT_EQ(kProposedY + 10, plain.place.position.y);
  EXPECT_EQ(10, plain.texts.captionRect.top);
}

TEST(BubbleRegionTest, AThoughtCloudIsLargerAndMovesTheTextsByHalfTheGrowth) {
  SIZE cloud{};
  GdiObject<HRGN> region = CreateThoughtRegion(kLaidOut.cx, kLaidOut.cy, cloud);
  ASSERT_TRUE(region);
  RECT box{};
  GetRgnBox(region.get(), &box);
  EXPECT_EQ(0, box.left);
  EXPECT_EQ(0, box.top);
  EXPECT_EQ(cloud.cx, box.right);
  EXPECT_EQ(cloud.cy, box.bottom);
  EXPECT_GT(cloud.cx, kLaidOut.cx);
  EXPECT_GT(cloud.cy, kLaidOut.cy * 3 / 2);  // the curve reaches far above the box

  Outline thought = Build(kThought, {500, 600});
  EXPECT_EQ(cloud.cx, thought.place.size.cx);
  EXPECT_EQ(cloud.cy, thought.place.size.cy);
  // The texts move by half the growth, which centres the laid-out box in the cloud.
  EXPECT_EQ(10 + (cloud.cx - kLaidOut.cx) / 2, thought.texts.captionRect.left);
  EXPECT_EQ(10 + (cloud.cy - kLaidOut.cy) / 2, thought.texts.captionRect.top);
  // The laid-out box lies inside the cloud.
  EXPECT_TRUE(thought.Inside(thought.texts.captionRect.left, thought.texts.captionRect.top));
  EXPECT_TRUE(thought.Inside(thought.texts.bodyRect.right, thought.texts.bodyRect.bottom));

  Outline comic = Build(kComicThought, {500, 600});
  EXPECT_EQ(cloud.cy + 20, comic.place.size.cy);
  // Tail down: the cloud and its 20-pixel trail sit above the cursor, with the usual ten-pixel
  // gap.
  EXPECT_EQ(600 - cloud.cy - 20 - 10, comic.place.position.y);
}

TEST(BubbleRegionTest, AComicThoughtWithItsTailUpHasItsTrailAboveTheCloudAndItsTextsLower) {
  SIZE cloud{};
  GdiObject<HRGN> shape = CreateThoughtRegion(kLaidOut.cx, kLaidOut.cy, cloud);
  Outline up = Build(kComicThought, {500, 30});
  Outline down = Build(kComicThought, {500, 600});
  ASSERT_TRUE(up.region);
  EXPECT_EQ(cloud.cy + 20, up.place.size.cy);
  EXPECT_EQ(kProposedY + 10, up.place.position.y);
  EXPECT_EQ(down.texts.captionRect.left, up.texts.captionRect.left);
  // The trail on top adds 20 above the cloud, so the texts sit 20 lower than with the trail below.
  EXPECT_EQ(down.texts.captionRect.top + 20, up.texts.captionRect.top);
  EXPECT_EQ(down.texts.bodyRect.bottom + 20, up.texts.bodyRect.bottom);
  // Mid-screen the trail starts two thirds along; above the cloud, which now begins at 20.
  const int tipX = (cloud.cx / 3) * 2;
  EXPECT_TRUE(up.Inside(tipX, 5)) << "the small ellipse at the tip";
  EXPECT_TRUE(up.Inside(tipX - 10, 15)) << "the larger ellipse";
  EXPECT_FALSE(up.Inside(tipX + 20, 5)) << "beside the trail";
  // With the trail below, the area above the cloud is empty.
  EXPECT_FALSE(down.Inside(tipX, 5)) << "tail down, nothing of the trail on top";
  EXPECT_TRUE(up.Inside(up.texts.captionRect.left, up.texts.captionRect.top));
  EXPECT_TRUE(up.Inside(up.texts.bodyRect.right, up.texts.bodyRect.bottom));
}

}  // namespace
}  // namespace albrix::test
