#pragma once
// A step of a window's message handling whose failure must not stop the rest: the message
// still reaches the previous procedure, whatever a repaint or an event handler did.
namespace albrix {

template <class Step>
void Quietly(Step step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace albrix
