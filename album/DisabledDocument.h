#pragma once
// The HTML document of the pane that last took the focus, connected to its events so that it
// shows no context menu and lets no text be selected (both events answer False).
#include <oaidl.h>
#include <ocidl.h>

#include "ComRef.h"

namespace albrix {

class DisabledDocument {
 public:
  DisabledDocument() = default;
  DisabledDocument(const DisabledDocument&) = delete;
  DisabledDocument& operator=(const DisabledDocument&) = delete;
  ~DisabledDocument() { Set(nullptr); }

  // Connects to `document`'s events, leaving the one held before; null just leaves it.
  void Set(IDispatch* document);
  IDispatch* Document() const { return document_.get(); }

 private:
  ComRef<IDispatch> document_;
  ComRef<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

}  // namespace albrix
