#pragma once
// The item list of the list box and the combo box: a hidden child window of the platform's
// "listbox" class holds the texts (in the system's ANSI code page), the 32-bit item values,
// the order, the selection and the caret. Every item member of the controls is a request to
// it, and the answers are judged from the store's own reply (never from the thread's
// last-error code, which the platform's list box does not set for every refusal).
//
// The list box's owner is a hidden window of the store's own, on the store's thread: the
// platform tells the owner of every removed item that has a value (when the store goes, for
// each of them), and a message to another thread for each of many thousands of items would
// take a minute.
//
// The platform's list box cannot say "no caret" (it refuses the caret index -1), so that
// state is kept here: a new, cleared or rebuilt store and one whose item was removed has
// none until an item is selected or made the caret.
//
// Item members answer 0 or the bare error number the control raises: 381 (the store
// refused the index), 14 (out of space: the platform's store is full, or the store holds
// kMaxItems already), 5 (removal refused).
#include <windows.h>
#include <ocidl.h>

#include <string>
#include <vector>

#include "ControlError.h"
#include "UniqueObject.h"

namespace albrix {

class ItemStore {
 public:
  // The creation flags of the store.
  struct Flags {
    bool sorted = false;
    bool multiple = false;  // several selected items (the list box's Check and MultipleSelect)
  };

  ItemStore() = default;
  ItemStore(const ItemStore&) = delete;
  ItemStore& operator=(const ItemStore&) = delete;
  ~ItemStore() { Destroy(); }

  // A new, empty store window under parent. False when the platform refuses it.
  bool Create(HWND parent, Flags flags);
  // An empty store with these flags under parent: the present window emptied when it was
  // made so (a control made whole at creation and then loaded makes its store once), else a
  // new one.
  bool Renew(HWND parent, Flags flags);
  // A new store with these flags holding the items of the old one, in its order (sorted
  // when the flags say so), each with its value; nothing selected, no caret.
  bool Rebuild(HWND parent, Flags flags);
  void Destroy();
  HWND Window() const { return window_; }
  Flags CurrentFlags() const { return flags_; }

  // ---- item members
  // Index -1 appends (to the sorted place in a sorted store); another index inserts there.
  long AddItem(const std::wstring& text, long index);
  long RemoveItem(long index);
  void Clear();
  long GetList(long index, std::wstring& text) const;
  // Index ListCount appends; an index inside the list replaces that item's text, keeping its
  // value (in a sorted store the item moves to its sorted place). The replaced item comes
  // back unselected.
  long PutList(long index, const std::wstring& text);
  long ListCount() const;
  // The index the store gave the last item added; kept across removals, clearing and rebuilds.
  long NewIndex() const { return newIndex_; }
  long GetItemData(long index, long& value) const;
  long PutItemData(long index, long value);
  // The first item after start (wrapping to the top) whose text is, or begins with, text,
  // case ignored; -1 when none, -2 when the store has no window to ask. A start outside
  // -1 ... ListCount - 1 searches from the top.
  long FindItem(const std::wstring& text, bool exact, long start) const;

  // ---- selection and caret (the caller checks indexes with Contains)
  bool Contains(long index) const { return index >= 0 && index < ListCount(); }
  long Caret() const;
  // Makes an item the caret; -1 leaves no caret.
  void SetCaret(long index);
  bool IsSelected(long index) const;
  // Single-selection store: the selected item or -1; selecting moves the caret there.
  long CurSel() const;
  void SetCurSel(long index);
  // Multiple-selection store: selects or unselects one item (selecting also makes it the
  // caret), or every item for index -1.
  void SetSel(bool selected, long index);
  void SetSelRange(bool selected, long first, long last);
  long SelCount() const;
  // The selected indexes in ascending order.
  std::vector<long> SelectedItems() const;

  // The most items a store holds: ten times the longest list the controls are measured
  // with, so that no host meets it by chance, yet a bound on what a damaged bag can make a
  // control allocate. AddItem refuses more.
  static constexpr long kMaxItems = 1000000;

  // ---- persistence: "ListCount", then "List<i>" and "ItemData<i>" for each item in store
  // order; a count or value of 0 is left out, a text always written. Whatever a store holds
  // Load reads back whole.
  void Save(IPropertyBag* bag) const;

  // What a control reports for a bag whose items Load refused: the runtime's error 380.
  class DamagedBag : public ControlError {
   public:
    DamagedBag();
  };

  // Adds the saved items at the end, each value put on the index the store gave its text; a
  // text the bag does not hold is an empty item. False, with nothing added, for a count
  // beyond kMaxItems: no store ever saved it, the bag is damaged.
  bool Load(IPropertyBag* bag);

 private:
  struct WindowCloser {
    void operator()(HWND window) const { DestroyWindow(window); }
  };

  LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0) const;
  // A list window below the store's owner, which is made below `parent` the first time.
  HWND CreateWindowFor(HWND parent, Flags flags);
  long AddAnsi(const std::string& text) const;

  UniqueObject<HWND, WindowCloser> owner_;
  HWND window_ = nullptr;
  HWND parent_ = nullptr;  // as the store was asked for (HWND_MESSAGE: message-only)
  Flags flags_;
  long newIndex_ = 0;
  bool noCaret_ = true;
};

}  // namespace albrix
