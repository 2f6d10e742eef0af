#pragma once
// What a bubble's layout, outline and painting read of the tooltip control: its properties
// as plain values, with the ranges already enforced (a bag may hold anything) and the
// pictures reduced to handles and pixel sizes.
#include <windows.h>

namespace albrix {

// Icon positions, skin plans and shapes the bubble code tells apart.
enum : long { kIconTop = 0, kIconBottom = 1, kIconLeft = 2, kIconRight = 3, kIconTopLeft = 4, kIconDownLeft = 5,
              kIconTopRight = 6, kIconDownRight = 7, kIconCaption = 8, kIconNoShow = 99 };
enum : long { kSkinBottomStretch = 0, kSkinBottomTile = 1, kSkinLeftStretch = 2, kSkinLeftTile = 3,
              kSkinRightStretch = 4, kSkinRightTile = 5, kSkinTopStretch = 6, kSkinTopTile = 7,
              kSkinStretchFill = 8, kSkinStretchExFill = 9, kSkinFullTileFill = 10, kSkinNoShow = 99 };
enum : long { kStdRectangle = 0, kRectangleTail = 1, kRoundRect = 2, kRoundrectTail = 3, kElliptic = 4,
              kEllipticTail = 5, kThought = 6, kComicThought = 7 };

struct BubbleLook {
  long margin = 8;          // >= 0
  long indent = 0;
  long iconPosition = kIconCaption;  // kIconNoShow when there is no icon
  long skinPlan = kSkinTopStretch;   // kSkinNoShow when there is no skin bitmap
  UINT alignment = DT_LEFT;
  long toolBoxWidth = 200;   // >= 0
  long toolBoxHeight = 0;    // >= 0
  long shape = kRoundrectTail;
  long borderStyle = 1;
  long transparence = 25;    // 0 ... 100
  SIZE icon{};               // IconW x IconH: 0 x 0 with kIconNoShow
  SIZE skin{};               // SkinW x SkinH: 0 x 0 with kSkinNoShow
  HFONT font = nullptr;
  HFONT captionFont = nullptr;
  COLORREF backColor = RGB(255, 255, 255);
  COLORREF borderColor = 0x00EA9445;
  COLORREF textColor = 0;
  COLORREF captionColor = RGB(255, 255, 255);
  COLORREF strokeColor = 0x00EA9445;
  COLORREF iconMaskColor = RGB(255, 255, 255);
  bool captionStroke = true;
  HBITMAP skinBitmap = nullptr;
  HANDLE iconHandle = nullptr;  // an icon or a bitmap (GetObjectA fails on icons)

  bool ShowsIcon() const { return iconPosition < kIconNoShow; }
  bool ShowsSkin() const { return skinPlan != kSkinNoShow && skin.cx > 0 && skin.cy > 0; }
};

}  // namespace albrix
