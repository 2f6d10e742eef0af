#include "TestForm.h"

#include "MessageLoop.h"

namespace albrix::test {

bool PumpUntil(const std::function<bool()>& done, DWORD limit) {
  for (DWORD start = GetTickCount(); !done();) {
    if (GetTickCount() - start > limit) return false;
    PumpPending();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

}  // namespace albrix::test
