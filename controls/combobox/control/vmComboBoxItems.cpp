// The combo box's item members over its store, its current item and its text (the editor's,
// or the current item's in style 2).
#include "BstrText.h"
#include "ComGuard.h"
#include "vmComboBox.h"

namespace albrix {

// ---- items

std::wstring vmComboBox::ItemText(long index) const {
  std::wstring text;
  store_.GetList(index, text);
  return text;
}

STDMETHODIMP vmComboBox::AddItem(BSTR* Items, long* Index) {
  return Guarded([&]() -> HRESULT {
    if (!Items) return E_POINTER;
    // A missing Index pointer passes -1 to the store. Any nonzero store code is raised as the
    // control's error, and in that case PropertyChanged is not sent.
    if (const long error = store_.AddItem(ToText(*Items), Index ? *Index : -1)) return RaiseError(error);
    PropertyChanged(L"List");
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::RemoveItem(long Index) {
  return Guarded([&]() -> HRESULT {
    // The store's code is raised before anything is touched, so a bad index leaves the current
    // item and the surface as they were.
    if (const long error = store_.RemoveItem(Index)) return RaiseError(error);
    // No current item afterwards: the platform's selection goes with it, so an open list
    // highlights nothing that Enter would not accept.
    store_.SetCurSel(-1);
    if (autoRefresh_) RefreshSurface();
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::Clear() {
  return Guarded([&]() -> HRESULT {
    store_.Clear();
    if (autoRefresh_) RefreshSurface();
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_List(long Index, BSTR* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    std::wstring text;
    if (const long error = store_.GetList(Index, text)) return RaiseError(error);
    return GiveText(text, result);
  });
}
STDMETHODIMP vmComboBox::put_List(long Index, BSTR setting) {
  return Guarded([&]() -> HRESULT {
    if (const long error = store_.PutList(Index, ToText(setting))) return RaiseError(error);
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_ListCount(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, store_.ListCount()); });
}
STDMETHODIMP vmComboBox::get_NewIndex(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, store_.NewIndex()); });
}

STDMETHODIMP vmComboBox::get_ItemData(long Index, long* result) {
  return Guarded([&]() -> HRESULT {
    if (!result) return E_POINTER;
    if (const long error = store_.GetItemData(Index, *result)) return RaiseError(error);
    return S_OK;
  });
}
STDMETHODIMP vmComboBox::put_ItemData(long Index, long setting) {
  return Guarded([&]() -> HRESULT {
    if (const long error = store_.PutItemData(Index, setting)) return RaiseError(error);
    PropertyChanged(L"ItemData");
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::FindItem(BSTR* sItem, VARIANT_BOOL* bExact, long* lIndexStart, long* result) {
  return Guarded([&]() -> HRESULT {
    if (!sItem || !bExact || !result) return E_POINTER;
    *result = store_.FindItem(ToText(*sItem), *bExact != VARIANT_FALSE, lIndexStart ? *lIndexStart : -1);
    return S_OK;
  });
}

// ---- the current item and the text

STDMETHODIMP vmComboBox::get_ListIndex(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, store_.Caret()); });
}
STDMETHODIMP vmComboBox::put_ListIndex(long setting) {
  return Guarded([&]() -> HRESULT { return SetListIndex(setting); });
}

// Accepts -1 through ListCount() - 1; with three items, 3 or -2 raises 380 and changes nothing.
// The old caret is read first, so the event fires only on a real change.
HRESULT vmComboBox::SetListIndex(long index) {
  const long old = store_.Caret();
  // Judged here: the platform list box refuses a bad index without a last-error code.
  if (index < -1 || index >= store_.ListCount()) return RaiseError(380);
  store_.SetCurSel(index);
  if (index == -1) {
    // Besides the platform selection, -1 also clears the store's caret, so get_Text and the
    // drawing show no item.
    store_.SetCaret(-1);
  } else {
    if (edit_) edit_->SetValue(ItemText(index));
    if (listBar_) {
      // Keeps the item within the rows Value..Value+LargeChange. With Value 10 and LargeChange 4,
      // index 15 sets Value 11 and index 9 sets Value 9; 12 leaves it alone.
      const long largeChange = listBar_->LargeChange();
      if (index > listBar_->Value() + largeChange)
        listBar_->SetValue(index - largeChange);
      else if (index < listBar_->Value())
        listBar_->SetValue(index);
    }
  }
  if (autoRefresh_) RefreshSurface();
  // The event is raised after the surface is redrawn, so a handler reading the control sees the
  // new state.
  if (index != old) RaiseSelectedIndexChanged(index);
  return S_OK;
}

void vmComboBox::RaiseSelectedIndexChanged(long index) {
  // While the list is open, a cancel returns to the item the host heard of last.
  if (IsOpen()) heardIndex_ = index;
  long argument = index;
  RaiseEvent(kSelectedIndexChanged, argument);
}

STDMETHODIMP vmComboBox::get_Text(BSTR* result) {
  return Guarded([&]() -> HRESULT {
    if (edit_) return GiveText(edit_->Value(), result);
    const long index = store_.Caret();
    // Without an editor, the text is the current item's, or empty when there is none.
    return GiveText(index >= 0 ? ItemText(index) : std::wstring(), result);
  });
}
STDMETHODIMP vmComboBox::put_Text(BSTR setting) {
  return Guarded([&]() -> HRESULT {
    // Only a control with an editor takes text; otherwise 382 is raised.
    if (!edit_) return RaiseError(382);
    edit_->SetValue(ToText(setting));
    DrawComboBox(true);
    // The system caret is placed only while the control has the focus.
    if (Focused()) edit_->UpdateCaret(Window(), 0);
    return S_OK;
  });
}

STDMETHODIMP vmComboBox::get_SelText(BSTR* result) {
  // Without an editor, the selection reads as empty text, and its start and length read as 0. The
  // setters below then do nothing and still succeed.
  return Guarded([&]() -> HRESULT { return GiveText(edit_ ? edit_->SelText() : std::wstring(), result); });
}
STDMETHODIMP vmComboBox::put_SelText(BSTR setting) {
  return Guarded([&]() -> HRESULT {
    if (!edit_) return S_OK;
    edit_->SetSelText(ToText(setting));
    // Redrawn in the live state, so the new selection shows at once.
    DrawComboBox(true);
    return S_OK;
  });
}
STDMETHODIMP vmComboBox::get_SelLength(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, edit_ ? edit_->SelLength() : 0L); });
}
STDMETHODIMP vmComboBox::put_SelLength(long setting) {
  return Guarded([&]() -> HRESULT {
    if (!edit_) return S_OK;
    edit_->SetSelLength(setting);
    DrawComboBox(true);
    return S_OK;
  });
}
STDMETHODIMP vmComboBox::get_SelStart(long* result) {
  return Guarded([&]() -> HRESULT { return Give(result, edit_ ? edit_->SelStart() : 0L); });
}
STDMETHODIMP vmComboBox::put_SelStart(long setting) {
  return Guarded([&]() -> HRESULT {
    if (!edit_) return S_OK;
    edit_->SetSelStart(setting);
    DrawComboBox(true);
    return S_OK;
  });
}

}  // namespace albrix
