#pragma once
// A connection to the events of an HTML pane's document: while the document is set, each of
// its events goes by identifier to the handler, whose answer is the event's (False refuses
// what the event announces).
#include <oaidl.h>
#include <ocidl.h>

#include <functional>

#include "ComRef.h"

namespace albrix {

class DocumentEvents {
 public:
  explicit DocumentEvents(std::function<bool(DISPID)> handler) : handler_(std::move(handler)) {}
  DocumentEvents(const DocumentEvents&) = delete;
  DocumentEvents& operator=(const DocumentEvents&) = delete;
  ~DocumentEvents() { Set(nullptr); }

  // Connects to `document`'s events, leaving the one held before; null just leaves it.
  void Set(IDispatch* document);
  IDispatch* Document() const { return document_.get(); }

 private:
  std::function<bool(DISPID)> handler_;
  ComRef<IDispatch> document_;
  ComRef<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

}  // namespace albrix
