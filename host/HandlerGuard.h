#pragma once
// The one way out of an event handler of a program's window: an exception a handler lets
// out is shown to the user in a message box (memory ran out, or the error's own text) and
// goes no further, so it never unwinds into the platform's window procedures or into a
// control that raised the event; the program carries on.
#include <utility>

namespace albrix {

// Tells the user of the exception being handled; call only inside a catch block.
void ReportHandlerFailure() noexcept;

template <class Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportHandlerFailure();
  }
}

}  // namespace albrix
