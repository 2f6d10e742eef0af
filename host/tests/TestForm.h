#pragma once
// A form made from design text, whose handlers a test registers.
#include <functional>

#include "Form.h"

namespace albrix::test {

class TestForm : public Form {
 public:
  explicit TestForm(const wchar_t* design) : Form(DesignData::Parse(design)) {}
  using Form::On;
  std::function<void()> onLoad;
  std::function<void()> onUnload;

 protected:
  void OnLoad() override {
    if (onLoad) onLoad();
  }
  void OnUnload() override {
    if (onUnload) onUnload();
  }
};

// Runs the thread's message loop until `done` holds or `limit` milliseconds passed.
bool PumpUntil(const std::function<bool()>& done, DWORD limit = 5000);

// The pointer comes to rest in the middle of the window, as the thread's tip sees it and as
// the window's own WM_MOUSEMOVE says (the real pointer's input reaches the thread late).
void RestPointerOn(HWND window);

}  // namespace albrix::test
