#pragma once
// Memory canvases and skins of known colours for the scroll-bar tests.
#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/DibCanvas.h"
#include "HSBar.h"
#include "ScrollBarEngine.h"
#include "VSBar.h"

namespace albrix {

// The colour of a skin pixel: the cell in red (so every cell is told apart), the offset
// along the bar inside the cell in green, blue fixed (so no pixel is the mask colour).
inline COLORREF SkinColour(int column, int row, int offset) {
  return RGB(40 * column + 10 * row, offset, 0x80);
}

inline int CellCode(int column, int row) { return 40 * column + 10 * row; }
inline int CellOf(COLORREF colour) { return GetRValue(colour); }
inline int OffsetOf(COLORREF colour) { return GetGValue(colour); }
inline bool IsSkin(COLORREF colour) { return GetBValue(colour) == 0x80; }

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 4 x 4-cell skin whose cells are `along` pixels long and `across` pixels thick in the
// bar's direction. masked(column, row, along, across) puts the mask colour on a pixel.
class Skin {
 public:
  using Masked = std::function<bool(int column, int row, int along, int across)>;

  Skin(ScrollBarEngine::Axis axis, int along, int across, const Masked& masked = nullptr) {
    const bool vertical = axis == ScrollBarEngine::Axis::Vertical;
    const int cellWidth = vertical ? across : along;
    const int cellHeight = vertical ? along : across;
    const int width = 4 * cellWidth;
    DWORD* bits = nullptr;
    bitmap_.reset(CreateDib(width, 4 * cellHeight, &bits));
    for (int column = 0; column < 4; ++column)
      for (int row = 0; row < 4; ++row)
        for (int a = 0; a < along; ++a)
          for (int c = 0; c < across; ++c) {
            const bool mask = masked && masked(column, row, a, c);
            const int x = column * cellWidth + (vertical ? c : a);
            const int y = row * cellHeight + (vertical ? a : c);
            bits[y * width + x] = DibPixel(mask ? kMagenta : SkinColour(column, row, a));
          }
  }

  HBITMAP get() const { return bitmap_.get(); }

 private:
  GdiObject<HBITMAP> bitmap_;
};

using Axis = ScrollBarEngine::Axis;

// One engine of either axis, skinned with cells 17 px long and 16 px thick, placed at (2, 3)
// in a memory canvas that it takes as its drawing surface (hwnd = the canvas's context).
// Positions are along the bar, from its start; the events are recorded.
class Rig {
 public:
  static constexpr int kArrow = 17;
  static constexpr int kThick = 16;
  static constexpr int kLeft = 2;
  static constexpr int kTop = 3;

  struct Event {
    bool scroll;
    long value;
    bool operator==(const Event& other) const {
      return scroll == other.scroll && value == other.value;
    }
    friend void PrintTo(const Event& event, std::ostream* out) {
      *out << (event.scroll ? "Scroll(" : "Change(") << event.value << ")";
    }
  };
  static Event Changed(long value) { return Event{false, value}; }
  static Event Scrolled(long value) { return Event{true, value}; }

  Rig(Axis axis, int length, const Skin::Masked& masked = nullptr)
      : axis_(axis),
        skin_(axis, kArrow, kThick, masked),
        canvas_(Vertical() ? kLeft + kThick + 2 : kLeft + length + 2,
                Vertical() ? kTop + length + 3 : kTop + kThick + 3) {
    if (Vertical())
      bar_ = std::make_unique<VSBar>();
    else
      bar_ = std::make_unique<HSBar>();
    bar_->SetSkinHandle(skin_.get());
    bar_->SetClientRect(kLeft, kTop, Vertical() ? kLeft + kThick : kLeft + length,
                        Vertical() ? kTop + length : kTop + kThick);
    bar_->SetHwnd(canvas_.dc());
    bar_->SetEnabled(true);
    bar_->Change = [this](long& value) { events.push_back(Changed(value)); };
    bar_->Scroll = [this](long& value) { events.push_back(Scrolled(value)); };
    bar_->DrawControl(ScrollBarEngine::kNormal, ScrollBarEngine::kAllParts);
  }

  ScrollBarEngine& bar() { return *bar_; }
  const Canvas& canvas() const { return canvas_; }
  bool Vertical() const { return axis_ == Axis::Vertical; }

  long X(long along, long across = kThick / 2) const {
    return Vertical() ? kLeft + across : kLeft + along;
  }
  long Y(long along, long across = kThick / 2) const {
    return Vertical() ? kTop + along : kTop + across;
  }
  void Down(long along, long keys = MK_LBUTTON) { bar_->MouseDown(1, X(along), Y(along), keys); }
  void Move(long along, long button = 1) { bar_->MouseMove(button, X(along), Y(along)); }
  void Up(long along) { bar_->MouseUp(X(along), Y(along)); }
  // The canvas pixel at a position along the bar and across it.
  COLORREF At(long along, long across = kThick / 2) const { return At(canvas_, along, across); }
  COLORREF At(const Canvas& canvas, long along, long across = kThick / 2) const {
    return canvas.Pixel(X(along, across), Y(along, across));
  }
  // A canvas of the same size as the rig's, of one colour.
  std::unique_ptr<Canvas> FreshCanvas() const {
    return std::make_unique<Canvas>(canvas_.Width(), canvas_.Height());
  }

  std::vector<Event> events;

 private:
  Axis axis_;
  Skin skin_;
  Canvas canvas_;
  std::unique_ptr<ScrollBarEngine> bar_;
};

inline const char* AxisName(Axis axis) {
  return axis == Axis::Vertical ? "Vertical" : "Horizontal";
}

}  // namespace albrix

namespace albrix {

inline void PrintTo(ScrollBarEngine::Axis axis, std::ostream* out) { *out << AxisName(axis); }

// Names the cases of a table run on both axes: axis name, then the case's own name.
struct AxisAndCaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::string(AxisName(std::get<0>(info.param))) + std::get<1>(info.param).name;
  }
};

}  // namespace albrix
