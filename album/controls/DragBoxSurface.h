#pragma once
// The drawing surface of a DragBox: a borderless form inside the control's window holding
// one picture box that fills it. Every event of the picture box goes to one handler.
#include <functional>
#include <string>

#include "Form.h"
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

class DragBoxSurface final : public Form {
 public:
  using Handler = std::function<void(PartEvent&)>;
  DragBoxSurface(const SurfaceSettings& settings, Handler handler);

  PictureBox& Box() const { return Get<PictureBox>(L"pbxSurface"); }

 protected:
  void OnResize() override;
};

}  // namespace albrix
