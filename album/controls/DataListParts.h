#pragma once
// The parts inside a DataList's window: the row frame pbxFrame, the row surface pbxBox in
// it, the header cells picHeader(0..n) at the top of pbxBox (all in pixels; the surface and
// the cells keep persistent images), and
// the hosted scroll bars VSBar (right edge) and HSBar (bottom edge). The parts exist with
// the grid; their windows exist while the grid's window does. Every event of every part
// goes to one handler.
#include <functional>
#include <memory>
#include <vector>

#include "ControlPart.h"
#include "Form.h"
#include "PartHost.h"
#include "PictureBox.h"

namespace albrix {

class DataListParts final : public PartHost {
 public:
  using Handler = std::function<void(PartEvent&)>;
  static constexpr long kHeaderHeight = 22;
  static constexpr long kFirstCellWidth = 42;

  explicit DataListParts(Handler handler);
  DataListParts(const DataListParts&) = delete;
  DataListParts& operator=(const DataListParts&) = delete;
  ~DataListParts();

  // Makes the parts' windows in `window` (and the scroll bars' controls); Destroy ends them.
  void Create(HWND window);
  void Destroy();

  PictureBox& Frame() const { return *frame_; }
  PictureBox& Box() const { return *box_; }
  ControlPart& VSBar() const { return *vsBar_; }
  ControlPart& HSBar() const { return *hsBar_; }
  // Header cells 0..n; n = CellCount() - 1.
  PictureBox& Cell(size_t index) const { return *cells_[index]; }
  size_t CellCount() const { return cells_.size(); }
  // The index a header cell part has, or -1 for any other part.
  int CellIndex(const Part& part) const;
  // Loads cell n + 1 as a copy of cell 0's design; unloads cells 1..n.
  PictureBox& AddCell();
  void RemoveCells();

  HWND Window() const override { return window_; }
  const FontSpec& Font() const override { return font_; }
  COLORREF BackColor() const override;

 protected:
  void Dispatch(Part& part, const std::wstring& event, DISPPARAMS& params) override;

 private:
  HWND window_ = nullptr;
  FontSpec font_;
  Handler handler_;
  DesignPart cellDesign_;
  std::unique_ptr<PictureBox> frame_;
  std::unique_ptr<PictureBox> box_;
  std::vector<std::unique_ptr<PictureBox>> cells_;
  std::unique_ptr<ControlPart> vsBar_;
  std::unique_ptr<ControlPart> hsBar_;
};

}  // namespace albrix
