#pragma once
// The thread's message loop. Before a message is dispatched the runtime sees it: the thread
// tooltip window follows the mouse over parts, the active control translates its keys, and
// the keyboard of forms (Tab order, mnemonics, F1) is handled.
#include <windows.h>

#include <functional>

namespace albrix {

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();
// Runs while `condition` holds; answers false when WM_QUIT arrived (it is posted again so
// that every enclosing loop ends too).
bool PumpWhile(const std::function<bool()>& condition);
// Handles the messages that are waiting, without blocking.
void PumpPending();

}  // namespace albrix
