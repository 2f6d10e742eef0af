#include "XTimerSupport.h"

#include <limits>
#include <stdexcept>
#include <type_traits>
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
constexpr size_t kNone = std::numeric_limits<size_t>::max();

// The table of this thread. Its entries exist only while a timer runs or ticks: module data
// that needs a destructor at thread end hangs the thread when the library was unloaded first.
struct Table {
  std::vector<Entry>* entries = nullptr;  // entry n (1-based) is (*entries)[n - 1]
  size_t length = 0;  // grows, never shrinks
  int ticking = 0;  // TimerProc calls under way
};
static_assert(std::is_trivially_destructible_v<Table>);

thread_local Table table;

std::vector<Entry>& Entries() {
  if (!table.entries) table.entries = new std::vector<Entry>(table.length);
  return *table.entries;
}

size_t IndexOf(UINT_PTR id) {
  if (!table.entries) return kNone;
  const std::vector<Entry>& entries = *table.entries;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].id == id) return i;
  return kNone;
}

void ReleaseEntriesWhenIdle() {
  if (!table.entries || table.ticking > 0) return;
  for (const Entry& entry : *table.entries)
    if (entry.id != 0) return;
  delete table.entries;  // free entries hold no object
  table.entries = nullptr;
}

}  // namespace

UINT_PTR XTimerSupport::StartTimer(const std::shared_ptr<XTimer>& timer, long interval) {
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(interval), TimerProc);
  if (id == 0) throw XTimerError();
  std::vector<Entry>& entries = Entries();
  size_t index = IndexOf(0);
  if (index == kNone) {
    if (entries.size() + kGrowth > kMaxLength) {
      KillTimer(nullptr, id);
      throw std::overflow_error("timer table full");
    }
    index = entries.size();
    entries.resize(entries.size() + kGrowth);
    table.length = entries.size();
  }
  entries[index] = Entry{timer, id, false};
  return id;
}

void CALLBACK XTimerSupport::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  const size_t index = IndexOf(id);
  if (index == kNone) {
    KillTimer(nullptr, id);
    return;
  }
  if ((*table.entries)[index].busy) return;  // a nested tick while the handler pumps messages
  (*table.entries)[index].busy = true;
  ++table.ticking;
  // Counted for the whole Tick: its owner may drop the last reference inside it.
  const std::shared_ptr<XTimer> timer = (*table.entries)[index].object;
  const bool ticked = timer->RaiseTick();
  // The handler may have grown the table or stopped, restarted or replaced this timer.
  Entry& entry = (*table.entries)[index];
  if (!ticked && entry.id == id) {
    KillTimer(nullptr, id);
    entry.id = 0;
    entry.object.reset();
    // Forget the identifier: the platform may hand it to another timer later.
    if (timer->id_ == id) timer->id_ = 0;
  }
  entry.busy = false;
  --table.ticking;
  ReleaseEntriesWhenIdle();
}

void XTimerSupport::StopTimer(const XTimer& timer) {
  const UINT_PTR id = timer.TimerID();
  if (id == 0) return;
  const size_t index = IndexOf(id);
  if (index == kNone) return;
  KillTimer(nullptr, id);
  Entry& entry = (*table.entries)[index];
  entry.id = 0;
  // Released after the table is consistent: the object may go with it.
  const std::shared_ptr<XTimer> released = std::move(entry.object);
  ReleaseEntriesWhenIdle();
}

int XTimerSupport::TableLength() { return static_cast<int>(table.length); }

int XTimerSupport::SlotOf(UINT_PTR id) {
  if (id == 0) return 0;
  const size_t index = IndexOf(id);
  return index == kNone ? 0 : static_cast<int>(index + 1);
}

}  // namespace albrix
