#pragma once
// The drawing surface of a DragBox: one picture box of the window runtime filling the
// control's window, hosted by the control itself. Every event of the picture box goes to
// one handler.
#include <functional>
#include <memory>

#include "Form.h"
#include "PartHost.h"
#include "PictureBox.h"

namespace albrix {

struct SurfaceSettings {
  OLE_COLOR backColor;
  OLE_COLOR foreColor;
  bool autoRedraw;
  int scaleMode;
  int mousePointer;
  FontSpec font;
};

class DragBoxSurface final : public PartHost {
 public:
  using Handler = std::function<void(PartEvent&)>;
  // Makes the picture box inside `window`, as large as its inside.
  DragBoxSurface(HWND window, const SurfaceSettings& settings, Handler handler);
  DragBoxSurface(const DragBoxSurface&) = delete;
  DragBoxSurface& operator=(const DragBoxSurface&) = delete;
  ~DragBoxSurface();

  PictureBox& Box() const { return *box_; }

  HWND Window() const override { return window_; }
  const FontSpec& Font() const override { return font_; }
  COLORREF BackColor() const override;

 protected:
  void Dispatch(Part& part, const std::wstring& event, DISPPARAMS& params) override;

 private:
  HWND window_;
  FontSpec font_;
  OLE_COLOR backColor_;
  Handler handler_;
  std::unique_ptr<PictureBox> box_;
};

}  // namespace albrix
