#include "XTimerSupport.h"

#include <stdexcept>
#include <vector>

#include "XTimer.h"
#include "XTimerError.h"

namespace albrix {
namespace {

struct Entry {
  std::shared_ptr<XTimer> object;
  UINT_PTR id = 0;  // 0: free
  bool busy = false;  // a Tick of this entry is running
};

constexpr size_t kGrowth = 5;
constexpr size_t kMaxLength = 32767;  // the length is a signed 16-bit count

// Entry n (1-based) is table[n - 1].
thread_local std::vector<Entry> table;

size_t IndexOf(UINT_PTR id) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].id == id) return i;
  return table.size();
}

}  // namespace

UINT_PTR XTimerSupport::StartTimer(const std::shared_ptr<XTimer>& timer, long interval) {
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(interval), TimerProc);
  if (id == 0) throw XTimerError();
  size_t index = IndexOf(0);
  if (index == table.size()) {
    if (table.size() + kGrowth > kMaxLength) {
      KillTimer(nullptr, id);
      throw std::overflow_error("timer table full");
    }
    table.resize(table.size() + kGrowth);
  }
  table[index] = Entry{timer, id, false};
  return id;
}

void CALLBACK XTimerSupport::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  const size_t index = IndexOf(id);
  if (index == table.size()) {
    KillTimer(nullptr, id);
    return;
  }
  if (table[index].busy) return;  // a nested tick while the handler pumps messages
  table[index].busy = true;
  // Counted for the whole Tick: its owner may drop the last reference inside it.
  const std::shared_ptr<XTimer> timer = table[index].object;
  const bool ticked = timer->RaiseTick();
  // The handler may have grown the table or stopped, restarted or replaced this timer.
  Entry& entry = table[index];
  if (!ticked && entry.id == id) {
    KillTimer(nullptr, id);
    entry.id = 0;
    entry.object.reset();
    // Forget the identifier: the platform may hand it to another timer later.
    if (timer->id_ == id) timer->id_ = 0;
  }
  entry.busy = false;
}

void XTimerSupport::StopTimer(const XTimer& timer) {
  const UINT_PTR id = timer.TimerID();
  if (id == 0) return;
  const size_t index = IndexOf(id);
  if (index == table.size()) return;
  KillTimer(nullptr, id);
  table[index].id = 0;
  // Released after the table is consistent: the object may go with it.
  const std::shared_ptr<XTimer> released = std::move(table[index].object);
}

int XTimerSupport::TableLength() { return static_cast<int>(table.size()); }

int XTimerSupport::SlotOf(UINT_PTR id) {
  if (id == 0) return 0;
  const size_t index = IndexOf(id);
  return index == table.size() ? 0 : static_cast<int>(index + 1);
}

}  // namespace albrix
