#pragma once
// What the item-list page tests share: a page site that counts what the page tells it, an
// item-list object with the combo box's member identifiers, item lists read and written
// through IDispatch by member name, and a closer for the message boxes the page shows.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <utility>
#include <vector>

#include "AnsiText.h"
#include "DispatchCalls.h"

namespace albrix::test {

using Items = std::vector<std::pair<std::wstring, long>>;

// OnStatusChange counts only dirty reports. AddRef and Release return fixed counts and free
// nothing, so the site must outlive any page holding it.
class PageSite final : public IPropertyPageSite {
 public:
  int dirtyReports = 0;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IPropertyPageSite)) return E_NOINTERFACE;
    *object = static_cast<IPropertyPageSite*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP OnStatusChange(DWORD flags) override {
    if (flags & PROPPAGESTATUS_DIRTY) ++dirtyReports;
    return S_OK;
  }
  STDMETHODIMP GetLocaleID(LCID* locale) override {
    *locale = LOCALE_USER_DEFAULT;
    return S_OK;
  }
  STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
  // S_FALSE tells the page the site handled no key.
  STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }
};

// An item list with the members the page calls, under the combo box's identifiers (the
// list box's differ), kept in memory.
class ComboItems final : public IDispatch {
 public:
  // items keeps the list in order; newIndex is the index of the last item AddItem appended.
  Items items;
  long newIndex = 0;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch)) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Names are matched one at a time and case-insensitively; a request with any count but 1, as
  // when argument names are asked for too, fails.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    static const std::pair<const wchar_t*, DISPID> kMembers[] = {
        {L"ListCount", kListCount}, {L"List", kList},   {L"ItemData", kItemData},
        {L"Clear", kClear},         {L"AddItem", kAddItem}, {L"NewIndex", kNewIndex}};
    if (count != 1) return DISP_E_UNKNOWNNAME;
    for (const auto& member : kMembers)
      if (lstrcmpiW(member.first, names[0]) == 0) return ids[0] = member.second, S_OK;
    return DISP_E_UNKNOWNNAME;
  }
  // The call kind (get, put or method) is not looked at: the id decides, and for ItemData so does
  // the count of named arguments.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    // DISPPARAMS holds arguments last first, so declared argument i sits at cArgs-1-i;
    // VariantCopyInd also takes a value passed by reference.
    auto arg = [&](UINT i) {  // argument i in declared order
      VARIANT v;
      VariantInit(&v);
      VariantCopyInd(&v, &params->rgvarg[params->cArgs - 1 - i]);
      return v;
    };
    // A negative index turns into a huge size_t, so it fails the bounds checks below instead of
    // reading before the vector.
    auto index = [&] {
      VARIANT v = arg(0);
      VariantChangeType(&v, &v, 0, VT_I4);
      return static_cast<size_t>(V_I4(&v));
    };
    switch (id) {
      case kListCount:
        V_VT(result) = VT_I4, V_I4(result) = static_cast<long>(items.size());
        return S_OK;
      case kNewIndex:
        V_VT(result) = VT_I4, V_I4(result) = newIndex;
        return S_OK;
      case kClear:
        items.clear();
        return S_OK;
      case kAddItem: {
        VARIANT text = arg(0);
        // A new item always starts with value 0, and a null BSTR becomes an empty text.
        items.emplace_back(V_BSTR(&text) ? V_BSTR(&text) : L"", 0);
        VariantClear(&text);
        newIndex = static_cast<long>(items.size()) - 1;
        return S_OK;
      }
      case kList:
        if (index() >= items.size()) return DISP_E_BADINDEX;
        V_VT(result) = VT_BSTR, V_BSTR(result) = SysAllocString(items[index()].first.c_str());
        return S_OK;
      case kItemData:
        if (index() >= items.size()) return DISP_E_BADINDEX;
        // A property put passes its value as the one named argument, so exactly one named argument
        // means a write; the value is declared argument 1 because the index comes first.
        if (params->cNamedArgs == 1) {
          VARIANT value = arg(1);
          VariantChangeType(&value, &value, 0, VT_I4);
          items[index()].second = V_I4(&value);
        } else {
          V_VT(result) = VT_I4, V_I4(result) = items[index()].second;
        }
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  // These identifiers are reachable only through GetIDsOfNames, so a caller that asks by name
  // reaches them, and any other identifier gets DISP_E_MEMBERNOTFOUND.
  enum : DISPID {
    kListCount = 0x6803001B, kList = 0x6803001C, kItemData = 0x6803001D, kNewIndex = 0x68030019,
    kAddItem = 0x60030040, kClear = 0x60030043
  };
};

// The result of GetIDsOfNames is ignored, so an unknown name yields DISPID_UNKNOWN, and the call
// made with it then fails in Invoke.
inline DISPID IdOf(IDispatch* object, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names = const_cast<LPOLESTR>(name);
  object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

// The items of a control, read by member name.
inline Items ReadItems(IDispatch* control) {
  Items items;
  Variant count;
  Get(control, IdOf(control, L"ListCount"), count);
  // The count and each value are converted to VT_I4 whatever type the control returns them in.
  VariantChangeType(&count, &count, 0, VT_I4);
  for (long i = 0; i < count.lVal; ++i) {
    Variant index(i), text, value;
    Invoke(control, IdOf(control, L"List"), DISPATCH_PROPERTYGET, &index, 1, &text);
    Invoke(control, IdOf(control, L"ItemData"), DISPATCH_PROPERTYGET, &index, 1, &value);
    VariantChangeType(&value, &value, 0, VT_I4);
    items.emplace_back(text.Text(), value.lVal);
  }
  return items;
}

// Relies on AddItem appending: after i items, the next one lands at index i, which the ItemData
// put then addresses.
inline void WriteItems(IDispatch* control, const Items& items) {
  Invoke(control, IdOf(control, L"Clear"), DISPATCH_METHOD, nullptr, 0, nullptr);
  for (size_t i = 0; i < items.size(); ++i) {
    Variant text(items[i].first.c_str());
    Invoke(control, IdOf(control, L"AddItem"), DISPATCH_METHOD, &text, 1, nullptr);
    VARIANT args[2];  // value, then index: DISPPARAMS hold them last first
    VariantInit(&args[0]);
    args[0].vt = VT_I4, args[0].lVal = items[i].second;
    VariantInit(&args[1]);
    args[1].vt = VT_I4, args[1].lVal = static_cast<long>(i);
    Invoke(control, IdOf(control, L"ItemData"), DISPATCH_PROPERTYPUT, args, 2, nullptr);
  }
}

// Every message box shown on this thread while it pumps messages is read and closed.
struct ShownBox {
  std::wstring text, title;
};

class MessageBoxCloser {
 public:
  // One thread timer every 30 ms; Shown is emptied so each closer records only the boxes shown
  // during its own life.
  MessageBoxCloser() : timer_(SetTimer(nullptr, 0, 30, Close)) { Shown().clear(); }
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;
  ~MessageBoxCloser() { KillTimer(nullptr, timer_); }

  static std::vector<ShownBox>& Shown() {
    // thread_local storage lets the static timer callback reach the record without any context
    // argument.
    static thread_local std::vector<ShownBox> shown;
    return shown;
  }

 private:
  static BOOL CALLBACK ReadAndClose(HWND window, LPARAM) {
    wchar_t text[512] = {};
    GetClassNameW(window, text, 512);
    // Only visible dialog-class windows with a child of identifier 0xFFFF are taken as message
    // boxes; returning TRUE for the rest keeps the enumeration going.
    if (std::wstring(text) != L"#32770" || !IsWindowVisible(window) || !GetDlgItem(window, 0xFFFF)) return TRUE;
    ShownBox box;
    GetDlgItemTextW(window, 0xFFFF, text, 512);
    box.text = text;
    GetWindowTextW(window, text, 512);
    box.title = text;
    Shown().push_back(box);
    // Posting IDOK lets the box's own message loop close it after this callback has returned.
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  // Runs on every tick, so a box shown at any time while the closer lives is caught within about
  // one tick.
  static void CALLBACK Close(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), ReadAndClose, 0); }

  UINT_PTR timer_;
};

}  // namespace albrix::test
