/*
 * Keeps a control's items in a hidden platform list box and turns that window's replies into the
 * control's error numbers. Every request goes through Send to window_, which answers LB_ERR when
 * there is no window. Create, Renew and Rebuild make the list through CreateWindowFor under one
 * shared owner, and put in a new window only after it exists. The item members check indexes
 * against ListCount and convert wide text to ANSI before sending. Removing, clearing and every new
 * window set noCaret_; selecting an item or setting the caret clears it. Save and Load map the
 * items to numbered bag keys, and Load relies on the newIndex_ that AddItem leaves.
 */
#include "ItemStore.h"

#include <algorithm>

#include "AnsiText.h"
#include "ErrorText.h"
#include "Module.h"
#include "UserControl.h"

namespace albrix {
namespace {

// Send also answers kError when there is no window, so every test against it also catches a
// missing store.
constexpr long kError = LB_ERR;
constexpr long kErrorSpace = LB_ERRSPACE;
constexpr long kBadIndex = 381;
constexpr long kOutOfSpace = 14;
constexpr long kRemovalFailed = 5;
// FindItem's answer when no live window exists to ask.
constexpr long kStoreFailed = -2;
// What a damaged bag gives: the runtime's "invalid property value".
constexpr HRESULT kInvalidPropertyValue = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 380);

// Maps an add reply to the control's number: LB_ERRSPACE gives 14, LB_ERR gives 381, and any
// index, 0 included, gives 0.
long AddAnswer(long answer) {
  if (answer == kErrorSpace) return kOutOfSpace;
  return answer == kError ? kBadIndex : 0;
}

// Builds a numbered key: Numbered(L"List", 3) gives L"List3".
std::wstring Numbered(const wchar_t* key, long index) { return key + std::to_wstring(index); }

}  // namespace

LRESULT ItemStore::Send(UINT message, WPARAM wp, LPARAM lp) const {
  return window_ ? SendMessageA(window_, message, wp, lp) : kError;
}

// The owner is made only on the first call, under that call's parent, and every later list window
// hangs below it even when the parent differs.
HWND ItemStore::CreateWindowFor(HWND parent, Flags flags) {
  if (!owner_) {
    owner_.reset(CreateWindowExA(0, "static", nullptr, WS_CHILD, 0, 0, 0, 0, parent, nullptr, Module::Instance(), nullptr));
    if (!owner_) return nullptr;
  }
  // The style comes only from the flags, so changing sorted or multiple needs a new window.
  const DWORD style = WS_CHILD | LBS_NOREDRAW | (flags.sorted ? LBS_SORT : 0) | (flags.multiple ? LBS_MULTIPLESEL : 0);
  return CreateWindowExA(0, "listbox", nullptr, style, 0, 0, 50, 100, owner_.get(), nullptr, Module::Instance(),
                         nullptr);
}

// The new window is made before the old one is destroyed, so a refusal leaves the old store and
// its items in place.
bool ItemStore::Create(HWND parent, Flags flags) {
  HWND window = CreateWindowFor(parent, flags);
  if (!window) return false;
  Destroy();
  window_ = window;
  parent_ = parent;
  flags_ = flags;
  noCaret_ = true;
  return true;
}

// Reuses the window only when it is still alive, has the same parent and has both flags unchanged;
// otherwise it is replaced as Create does.
bool ItemStore::Renew(HWND parent, Flags flags) {
  if (!window_ || !IsWindow(window_) || parent != parent_ || flags.sorted != flags_.sorted ||
      flags.multiple != flags_.multiple)
    return Create(parent, flags);
  Clear();
  return true;
}

// Reads each item from the old window through Send and adds it to the new one with LB_ADDSTRING,
// so the new style decides the order. Each value follows the index the add returned. Selection is
// not copied.
bool ItemStore::Rebuild(HWND parent, Flags flags) {
  HWND window = CreateWindowFor(parent, flags);
  if (!window) return false;
  const long count = ListCount();
  for (long i = 0; i < count; ++i) {
    const LRESULT length = Send(LB_GETTEXTLEN, i);
    // One extra byte holds the terminator; a failed length gives a one-byte buffer and an empty
    // text.
    std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    const LRESULT got = Send(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    const LRESULT at = SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0) SendMessageA(window, LB_SETITEMDATA, at, Send(LB_GETITEMDATA, i));
  }
  Destroy();
  window_ = window;
  parent_ = parent;
  flags_ = flags;
  noCaret_ = true;
  return true;
}

void ItemStore::Destroy() {
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
}

long ItemStore::AddAnsi(const std::string& text) const {
  return static_cast<long>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

long ItemStore::AddItem(const std::wstring& text, long index) {
  const long count = ListCount();
  // The index is checked before the count, so an index past the end answers 381 even in a full
  // store.
  if (index < -1 || index > count) return kBadIndex;
  if (count >= kMaxItems) return kOutOfSpace;
  const std::string ansi = ToAnsi(text);
  const long answer = index == -1 ? AddAnsi(ansi)
                                  : static_cast<long>(Send(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(ansi.c_str())));
  if (const long error = AddAnswer(answer)) return error;
  // Set only after a successful add, so a refused add keeps the previous index.
  newIndex_ = answer;
  return 0;
}

long ItemStore::RemoveItem(long index) {
  if (!Contains(index) || Send(LB_DELETESTRING, index) == kError) return kRemovalFailed;
  noCaret_ = true;
  return 0;
}

void ItemStore::Clear() {
  Send(LB_RESETCONTENT);
  noCaret_ = true;
}

long ItemStore::GetList(long index, std::wstring& text) const {
  if (!Contains(index)) return kBadIndex;
  const LRESULT length = Send(LB_GETTEXTLEN, index);
  if (length == kError) return kBadIndex;
  // The +1 leaves room for the terminator LB_GETTEXT writes; the resize drops it again.
  std::string bytes(static_cast<size_t>(length) + 1, '\0');
  const LRESULT got = Send(LB_GETTEXT, index, reinterpret_cast<LPARAM>(bytes.data()));
  if (got == kError) return kBadIndex;
  bytes.resize(static_cast<size_t>(got));
  text = FromAnsi(bytes);
  return 0;
}

long ItemStore::PutList(long index, const std::wstring& text) {
  const long count = ListCount();
  // An index equal to the count goes to AddItem before the range check, so that append honours
  // kMaxItems and updates newIndex_.
  if (index == count) return AddItem(text, -1);
  if (index < 0 || index > count) return kBadIndex;
  // The value is read before the delete, because it goes with the deleted item.
  const LRESULT value = Send(LB_GETITEMDATA, index);
  if (Send(LB_DELETESTRING, index) == kError) return kBadIndex;
  const std::string ansi = ToAnsi(text);
  // A sorted store re-adds the item at its sorted place, so at can differ from index. Unlike
  // AddItem, this path leaves newIndex_ unchanged.
  const long at = flags_.sorted ? AddAnsi(ansi)
                                : static_cast<long>(Send(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(ansi.c_str())));
  // The old item is gone already; its text could not go back.
  if (at < 0) return kOutOfSpace;
  Send(LB_SETITEMDATA, at, value);
  return 0;
}

long ItemStore::ListCount() const {
  const LRESULT count = Send(LB_GETCOUNT);
  // A negative reply, such as LB_ERR with no window, counts as an empty list.
  return count > 0 ? static_cast<long>(count) : 0;
}

long ItemStore::GetItemData(long index, long& value) const {
  if (!Contains(index)) return kBadIndex;
  value = static_cast<long>(Send(LB_GETITEMDATA, index));
  return 0;
}

long ItemStore::PutItemData(long index, long value) {
  if (!Contains(index) || Send(LB_SETITEMDATA, index, value) == kError) return kBadIndex;
  return 0;
}

long ItemStore::FindItem(const std::wstring& text, bool exact, long start) const {
  // The platform's search fails on a start below -1: such a start, like one past the end,
  // searches the whole list.
  if (!window_ || !IsWindow(window_)) return kStoreFailed;
  // With three items, starts of -5 and 3 both become -1, while 2 is kept and the search wraps to
  // the top.
  if (start < -1 || start >= ListCount()) start = -1;
  const std::string ansi = ToAnsi(text);
  const LRESULT found = Send(exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING, start, reinterpret_cast<LPARAM>(ansi.c_str()));
  // Every negative reply becomes -1; only a missing window gives -2.
  return found >= 0 ? static_cast<long>(found) : kError;
}

long ItemStore::Caret() const {
  if (noCaret_ || ListCount() == 0) return -1;
  return static_cast<long>(Send(LB_GETCARETINDEX));
}

// An index outside the list, or a refused one, leaves both the caret and the flag unchanged.
void ItemStore::SetCaret(long index) {
  if (index == -1)
    noCaret_ = true;
  else if (Contains(index) && Send(LB_SETCARETINDEX, index, FALSE) != kError)
    noCaret_ = false;
}

// LB_ERR is negative, so a bad index or a missing window reads as unselected.
bool ItemStore::IsSelected(long index) const { return Send(LB_GETSEL, index) > 0; }

long ItemStore::CurSel() const {
  const LRESULT selected = Send(LB_GETCURSEL);
  return selected >= 0 ? static_cast<long>(selected) : -1;
}

void ItemStore::SetCurSel(long index) {
  // The message is sent even for -1, which clears the selection, but only an index inside the list
  // marks a caret.
  Send(LB_SETCURSEL, index);
  if (Contains(index)) noCaret_ = false;
}

void ItemStore::SetSel(bool selected, long index) {
  Send(LB_SETSEL, selected ? TRUE : FALSE, index);
  // Unselecting leaves the caret where it was.
  if (selected && Contains(index)) SetCaret(index);
}

void ItemStore::SetSelRange(bool selected, long first, long last) {
  // The caret stays where it was: LB_SELITEMRANGEEX would move it. Index -1 would mean
  // every item, so a range never reaches below 0.
  for (long i = std::max(first, 0L); i <= last; ++i) Send(LB_SETSEL, selected ? TRUE : FALSE, i);
}

long ItemStore::SelCount() const {
  const LRESULT count = Send(LB_GETSELCOUNT);
  return count > 0 ? static_cast<long>(count) : 0;
}

std::vector<long> ItemStore::SelectedItems() const {
  std::vector<long> items;
  // A single-selection store has at most one selected item, which CurSel reports.
  if (!flags_.multiple) {
    if (CurSel() >= 0) items.push_back(CurSel());
    return items;
  }
  // The buffer is sized from SelCount; got says how many entries the platform filled.
  std::vector<INT> indexes(static_cast<size_t>(SelCount()));
  if (indexes.empty()) return items;
  const LRESULT got = Send(LB_GETSELITEMS, indexes.size(), reinterpret_cast<LPARAM>(indexes.data()));
  for (LRESULT i = 0; i < got; ++i) items.push_back(indexes[static_cast<size_t>(i)]);
  return items;
}

void ItemStore::Save(IPropertyBag* bag) const {
  const long count = ListCount();
  // A count of 0 is left out, because Load reads a missing count as 0.
  if (count != 0) UserControl::WriteLong(bag, L"ListCount", count);
  for (long i = 0; i < count; ++i) {
    std::wstring text;
    long value = 0;
    // The return codes are not checked, because i is always inside the list here.
    GetList(i, text);
    GetItemData(i, value);
    // Each item's text key is written, empty or not: the bag then holds every item it counts.
    UserControl::WriteString(bag, Numbered(L"List", i).c_str(), text);
    if (value != 0) UserControl::WriteLong(bag, Numbered(L"ItemData", i).c_str(), value);
  }
}

// The message, error code and runtime text are those of runtime error 380.
ItemStore::DamagedBag::DamagedBag()
    : ControlError("saved item count out of range", kInvalidPropertyValue, L"", StandardErrorText(380)) {}

bool ItemStore::Load(IPropertyBag* bag) {
  const long count = UserControl::ReadLong(bag, L"ListCount", 0);
  // A negative count passes this check, and the loop below then adds nothing.
  if (count > kMaxItems) return false;
  for (long i = 0; i < count; ++i) {
    // A writer may leave out an empty text: a missing key is an empty item.
    if (AddItem(UserControl::ReadString(bag, Numbered(L"List", i).c_str(), L""), -1) != 0) continue;
    // On the index the store gave the text: in a sorted store that need not be i.
    PutItemData(newIndex_, UserControl::ReadLong(bag, Numbered(L"ItemData", i).c_str(), 0));
  }
  return true;
}

}  // namespace albrix
