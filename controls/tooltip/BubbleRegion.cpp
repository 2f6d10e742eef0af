/*
 * Builds the window region of a laid-out bubble and places the bubble on the screen.
 * CreateBubbleRegion first swaps in a thought cloud when the shape asks for one, growing
 * place.size and shifting the texts to keep them centred. It then sets place.position with the
 * cursor two thirds across the bubble, kept on the screen, above the cursor when there is room and
 * below proposedY otherwise. Finally it adds a tail toward the cursor. A plain rectangle gets no
 * region.
 */
#include "BubbleRegion.h"

#include <cmath>

#include "BubbleLook.h"
#include "MemoryDC.h"

namespace albrix {

namespace {

constexpr int kCorner = 13;
constexpr int kCursorDistance = 10;
// Gap kept from a screen edge when the bubble is pushed back onto the screen.
constexpr int kEdgeDistance = 5;

// The cloud curve: a start point and nine cubic segments, as fractions of the box.
constexpr double kCloud[28][2] = {
    {0.1, -0.15}, {-0.1, -0.33}, {-0.2, 1.33}, {0.08, 1.15}, {0.13, 1.4},  {0.22, 1.3},   {0.25, 1.25},
    {0.3, 1.5},   {0.5, 1.4},    {0.55, 1.17}, {0.65, 1.5},  {0.75, 1.5},  {0.9, 1.18},   {1.2, 1.5},
    {1.25, 0.5},  {1.1, 0.3},    {1.1, -0.8},  {0.75, -0.5}, {0.7, -0.15}, {0.65, -0.4},  {0.45, -0.2},
    {0.5, -0.2},  {0.4, -0.5},   {0.3, -0.4},  {0.25, -0.3}, {0.15, -0.5}, {0.1, -0.3},   {0.1, -0.15}};

// piece is always deleted, so callers hand it over; body keeps the union.
void Join(HRGN body, HRGN piece) {
  CombineRgn(body, body, piece, RGN_OR);
  DeleteObject(piece);
}

HRGN Triangle(POINT a, POINT b, POINT c) {
  const POINT points[] = {a, b, c};
  return CreatePolygonRgn(points, 3, ALTERNATE);
}

bool HasTail(long shape) {
  return shape == kRectangleTail || shape == kRoundrectTail || shape == kEllipticTail || shape == kComicThought;
}

}  // namespace

GdiObject<HRGN> CreateThoughtRegion(int width, int height, SIZE& size) {
  // The cloud reaches beyond the box, so it is traced on a canvas twice the size with the box in
  // the middle: width 100 puts the box at 50, and a point at -0.2 lands at 30.
  const int left = (2 * width) / 4, top = (2 * height) / 4;
  POINT points[28];
  for (int i = 0; i < 28; ++i)
    points[i] = {left + static_cast<LONG>(std::nearbyint(kCloud[i][0] * width)),
                 top + static_cast<LONG>(std::nearbyint(kCloud[i][1] * height))};
  GdiObject<HRGN> region;
  {
    HDC screen = GetDC(nullptr);
    GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(screen, 2 * width > 0 ? 2 * width : 1, 2 * height > 0 ? 2 * height : 1));
    MemoryDC dc(screen);
    ReleaseDC(nullptr, screen);
    dc.Select(canvas.get());
    BeginPath(dc.get());
    PolyBezier(dc.get(), points, 28);
    EndPath(dc.get());
    region.reset(PathToRegion(dc.get()));
  }
  RECT box{};
  if (region) {
    GetRgnBox(region.get(), &box);
    OffsetRgn(region.get(), -box.left, -box.top);
  }
  // Without a region the size comes back 0 x 0.
  size = {box.right - box.left, box.bottom - box.top};
  return region;
}

GdiObject<HRGN> CreateBubbleRegion(long shape, POINT cursor, int screenWidth, int proposedY, BubblePlace& place,
                                   BubbleTexts& texts) {
  GdiObject<HRGN> cloud;
  if (shape == kThought || shape == kComicThought) {
    SIZE grown{};
    cloud = CreateThoughtRegion(place.size.cx, place.size.cy, grown);
    // Half the growth each way keeps the texts centred: 100 x 40 grown to 130 x 66 moves them by
    // 15 and 13.
    texts.Offset((grown.cx - place.size.cx) / 2, (grown.cy - place.size.cy) / 2);
    place.size = grown;
  }
  const int cx = place.size.cx, cy = place.size.cy;

  // Example: cx 90, cursor at 1000 and screen width 1024 give x 940, which ends 6 past the edge,
  // so x becomes 929 and tipX 66.
  int x = cursor.x - (cx / 3) * 2, shift = 0;
  if (x + cx > screenWidth) {
    shift = x + cx - screenWidth;
    x = screenWidth - cx - kEdgeDistance;
  } else if (x < 0) {
    shift = x - kEdgeDistance;
    x = kEdgeDistance;
  }
  const int tipX = shift + (cx / 3) * 2;

  const int tail = HasTail(shape) ? kTailHeight : 0;
  // With a tail, cursor y 300 and cy 60, the bubble fits above the cursor at y 210, so the tail
  // points down.
  const bool tailDown = cursor.y - cy - tail - kCursorDistance > 0;
  place.position = {x, tailDown ? cursor.y - cy - tail - kCursorDistance : proposedY + kCursorDistance};
  // cx and cy keep the body's size; only place.size includes the tail.
  if (HasTail(shape)) place.size.cy += kTailHeight;

  const int t = kTailHeight;
  const int top = tailDown ? 0 : t;  // the body sits below an upward tail
  if (!tailDown && HasTail(shape)) texts.Offset(0, t);
  switch (shape) {
    case kRoundRect:
      return GdiObject<HRGN>(CreateRoundRectRgn(0, 0, cx + 1, cy + 1, kCorner, kCorner));
    case kElliptic:
      return GdiObject<HRGN>(CreateEllipticRgn(0, 0, cx, cy));
    case kThought:
      return cloud;
    case kRectangleTail:
    case kRoundrectTail: {
      const int corner = shape == kRoundrectTail ? kCorner : 0;
      GdiObject<HRGN> body(CreateRoundRectRgn(0, top, cx + 1, cy + 1 + top, corner, corner));
      const int base = tailDown ? cy : t;
      Join(body.get(), Triangle({tipX, tailDown ? cy + t : 0}, {cx / 4, base}, {cx / 2, base}));
      return body;
    }
    case kEllipticTail: {
      GdiObject<HRGN> body(CreateEllipticRgn(0, top, cx + 1, cy + 1 + top));
      const int base = tailDown ? cy - cy / 2 : t + cy / 2;
      Join(body.get(), Triangle({tipX, tailDown ? cy + t : 0}, {0, base}, {cx / 2, base}));
      return body;
    }
    case kComicThought:
      if (!cloud) return cloud;
      if (tailDown) {
        Join(cloud.get(), CreateEllipticRgn(tipX - 25, cy, tipX + 5, cy + 10));
        Join(cloud.get(), CreateEllipticRgn(tipX - 5, cy + 10, tipX + 5, cy + 20));
      } else {
        OffsetRgn(cloud.get(), 0, t);
        Join(cloud.get(), CreateEllipticRgn(tipX - 25, 10, tipX + 5, 20));
        Join(cloud.get(), CreateEllipticRgn(tipX - 5, 0, tipX + 5, 10));
      }
      return cloud;
    default:
      return GdiObject<HRGN>();
  }
}

}  // namespace albrix
