#pragma once
// The HTML document of the pane that last took the focus, connected to its events so that it
// shows no context menu and lets no text be selected (its events answer False).
#include "DocumentEvents.h"

namespace albrix {

class DisabledDocument : public DocumentEvents {
 public:
  DisabledDocument() : DocumentEvents([](DISPID) { return false; }) {}
};

}  // namespace albrix
