// A host whose Change handler unloads its form while an arrow repeats: the bar goes inside the
// tick that raised the event, and nothing of it is touched afterwards. The test runs with
// Wine's heap checks, which fill freed memory, so a late read of the bar faults; the platform
// swallows faults of timer callbacks, so the test counts them as they happen.
#include <windows.h>

#include <gtest/gtest.h>

#include "ScrollBarCases.h"
#include "support/MessagePump.h"

namespace albrix::test {
namespace {

constexpr int kLength = 120;

// Counts the memory access faults of this process while it exists, before anyone handles them.
class FaultCount {
 public:
  FaultCount() : handler_(AddVectoredExceptionHandler(1, Seen)) { faults_ = 0; }
  FaultCount(const FaultCount&) = delete;
  FaultCount& operator=(const FaultCount&) = delete;
  ~FaultCount() { RemoveVectoredExceptionHandler(handler_); }
  static int Faults() { return faults_; }

 private:
  static LONG CALLBACK Seen(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++faults_;
    return EXCEPTION_CONTINUE_SEARCH;
  }
  void* handler_;
  static inline int faults_ = 0;
};

class ScrollBarUnloadTest : public ScrollBarTest {};

TEST_P(ScrollBarUnloadTest, AChangeHandlerThatUnloadsTheFormDuringTheRepeatEndsItQuietly) {
  // Hidden: a paint would end the press.
  Site(Placed(Bar(), kLength));
  control.reset();  // the form holds the only reference, as a host's form does
  bool pressed = false;
  bool unloaded = false;
  container.Events().handler = [&](DISPID id, DISPPARAMS&) {
    // A change of the repeat's own (not of the press) unloads the form.
    if (id == kChangeEvent && pressed && !unloaded) {
      unloaded = true;
      container.Unsite();
    }
  };
  const FaultCount faults;
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(Bar(), 8, kLength - 5));
  // The test is the only source of pointer input: a real pointer move would end the press.
  ReleaseCapture();
  pressed = true;
  PumpUntil([&] { return unloaded; }, "a change of the repeat");
  // The bar went inside the tick, and its repeat with it.
  EXPECT_EQ(nullptr, container.ControlWindow());
  EXPECT_EQ(0, FaultCount::Faults()) << "the repeat's tick read the bar after it went";
  EXPECT_EQ(S_OK, library.Export<HRESULT STDAPICALLTYPE()>("DllCanUnloadNow")()) << "the bar is still alive";
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarUnloadTest, ::testing::Values(kVSBar, kHSBar), CaseName);

}  // namespace
}  // namespace albrix::test
