#pragma once
// The picture viewer: shows a picture at its own size in a borderless window, centred,
// in a DragBox (imgPicture) that the user drags until the picture's edges come 150 twips
// inside the window's edges. A click beside the picture or a double-click on it closes
// the viewer. Create one for each showing: ShowPicture, then ShowModal.
#include <ocidl.h>

#include "Form.h"

namespace albrix {

class frmView : public Form {
 public:
  frmView();

  // Loads the viewer and gives imgPicture the picture and the picture's own size.
  void ShowPicture(IPicture* picture);

 protected:
  void OnLoad() override;
  void OnResize() override;
};

}  // namespace albrix
