/*
 * Builds the design descriptions of a DataList's inner parts and owns the parts: the row frame,
 * the row surface inside it, header cell 0 inside the surface, and the two scroll bars. Create
 * makes their windows in that order, parents before children, and Destroy ends them in reverse.
 * Cells added later copy cell 0's design under the next index, and they get a window at once only
 * when the grid's window already exists. Every part event goes through Dispatch to the one handler
 * given at construction.
 */
#include "DataListParts.h"

namespace albrix {

namespace {

// Parts built without an index get -1; only header cells carry one.
DesignPart Design(const wchar_t* name, const wchar_t* kind, DesignValues values, int index = -1) {
  DesignPart part;
  part.name = name;
  part.kind = kind;
  part.index = index;
  part.values = std::move(values);
  return part;
}

// A picture box in pixels without a border; the rows draw in 宋体 9 pt (the host font).
DesignValues SurfaceValues(long width, long height, bool autoRedraw, const wchar_t* backColor,
                           const wchar_t* foreColor) {
  return {{L"Left", L"0"},
          {L"Top", L"0"},
          {L"Width", std::to_wstring(width)},
          {L"Height", std::to_wstring(height)},
          {L"BorderStyle", L"0"},
          {L"ScaleMode", L"3"},
          {L"TabStop", L"False"},
          {L"BackColor", backColor},
          {L"ForeColor", foreColor},
          {L"AutoRedraw", autoRedraw ? L"True" : L"False"}};
}

// The bars start hidden; the grid's layout shows them when the contents overflow.
DesignValues BarValues(long width, long height) {
  return {{L"Left", L"0"},
          {L"Top", L"0"},
          {L"Width", std::to_wstring(width)},
          {L"Height", std::to_wstring(height)},
          {L"Visible", L"False"},
          {L"TabStop", L"False"}};
}

}  // namespace

DataListParts::DataListParts(Handler handler) : handler_(std::move(handler)) {
  constexpr wchar_t kWhite[] = L"&H00FFFFFF&", kBlack[] = L"&H00000000&";
  frame_ = std::make_unique<PictureBox>(
      *this, Design(L"pbxFrame", L"PictureBox", SurfaceValues(100, 100, false, kWhite, kBlack)), nullptr);
  box_ = std::make_unique<PictureBox>(
      *this, Design(L"pbxBox", L"PictureBox", SurfaceValues(100, 100, true, kWhite, kBlack)), frame_.get());
  // Cell 0's design is kept so that every added cell is an exact copy of it apart from its index.
  cellDesign_ = Design(L"picHeader", L"PictureBox",
                       SurfaceValues(kFirstCellWidth, kHeaderHeight, true, L"&H8000000F&", L"&H80000012&"), 0);
  cells_.push_back(std::make_unique<PictureBox>(*this, cellDesign_, box_.get()));
  vsBar_ = std::make_unique<ControlPart>(*this, Design(L"VSBar", L"VelmoVSBar.vmVSBar", BarValues(16, 100)), nullptr);
  hsBar_ = std::make_unique<ControlPart>(*this, Design(L"HSBar", L"VelmoHSBar.vmHSBar", BarValues(100, 16)), nullptr);
}

DataListParts::~DataListParts() { Destroy(); }

void DataListParts::Create(HWND window) {
  window_ = window;
  frame_->Create();
  box_->Create();
  for (auto& cell : cells_) cell->Create();
  vsBar_->Create();
  hsBar_->Create();
}

void DataListParts::Destroy() {
  hsBar_->Destroy();
  vsBar_->Destroy();
  // Cells are ended in the reverse of their loading order, before their parent surface and frame.
  for (auto cell = cells_.rbegin(); cell != cells_.rend(); ++cell) (*cell)->Destroy();
  box_->Destroy();
  frame_->Destroy();
  window_ = nullptr;
}

int DataListParts::CellIndex(const Part& part) const {
  for (size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i].get() == &part) return static_cast<int>(i);
  return -1;
}

PictureBox& DataListParts::AddCell() {
  DesignPart design = cellDesign_;
  design.index = static_cast<int>(cells_.size());
  cells_.push_back(std::make_unique<PictureBox>(*this, design, box_.get()));
  PictureBox& cell = *cells_.back();
  // Added cells start hidden; the grid positions them before showing them.
  cell.SetVisible(false);
  if (window_) cell.Create();
  return cell;
}

void DataListParts::RemoveCells() {
  // Cell 0 is never removed, so Cell(0) stays valid after clearing.
  while (cells_.size() > 1) {
    cells_.back()->Destroy();
    cells_.pop_back();
  }
}

COLORREF DataListParts::BackColor() const { return GetSysColor(COLOR_BTNFACE); }

void DataListParts::Dispatch(Part& part, const std::wstring& event, DISPPARAMS& params) {
  PartEvent e{part, event, params};
  handler_(e);  // may end the grid: nothing of it is used after
}

}  // namespace albrix
