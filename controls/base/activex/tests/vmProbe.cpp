/*
 * Implements the framework's test control and the one-class library it lives in: kClasses
 * describes vmProbe with its class, interface and event identifiers, its ProgID and a factory,
 * kLibrary wraps that array with the library identifier and version 1.0, and ThisLibrary hands it
 * to the base. Most members run their work inside Guarded and hand results out through Give. Each
 * event is raised by number: 1 from Ask, 2 from access keys, 3 to 10 from the surface handlers in
 * the header.
 */
#include "vmProbe.h"

#include <new>
#include <stdexcept>

#include "ControlError.h"
#include "ControlLibrary.h"

namespace albrix {

namespace {
const ControlClass kClasses[] = {{&CLSID_vmProbe, &IID__vmProbe, &DIID___vmProbe, L"vmProbe", L"AlbrixProbe.vmProbe",
                                  L"框架测试控件", 0, 30000, &CreateControl<test::vmProbe>}};
const ControlLibrary kLibrary{&LIBID_AlbrixProbe, 1, 0, kClasses, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

namespace test {

vmProbe::vmProbe() : SubclassedControl(kClasses[0], SIZE{40, 20}) {}

STDMETHODIMP vmProbe::get_Text(BSTR* value) {
  return Guarded([&]() -> HRESULT {
    if (!value) return E_POINTER;
    *value = SysAllocStringLen(text_.data(), UINT(text_.size()));
    return S_OK;
  });
}

STDMETHODIMP vmProbe::put_Text(BSTR value) {
  return Guarded(
      [&]() -> HRESULT { return Store(text_, std::wstring(value ? value : L"", SysStringLen(value)), L"Text"); });
}

STDMETHODIMP vmProbe::get_HostUserMode(VARIANT_BOOL* value) { return Give(value, UserMode() ? VARIANT_TRUE : VARIANT_FALSE); }

STDMETHODIMP vmProbe::get_HostName(BSTR* value) {
  return Guarded([&]() -> HRESULT {
    if (!value) return E_POINTER;
    VARIANT name;
    *value = SUCCEEDED(Ambient(DISPID_AMBIENT_DISPLAYNAME, &name)) && V_VT(&name) == VT_BSTR ? V_BSTR(&name) : nullptr;
    if (!*value) VariantClear(&name);
    return S_OK;
  });
}

STDMETHODIMP vmProbe::Fail(long number) {
  return Guarded([&] { return RaiseError(number); });
}

STDMETHODIMP vmProbe::Ask(long value, long* answer) {
  return Guarded([&]() -> HRESULT {
    if (!answer) return E_POINTER;
    // Event 1 gets a copy of the text. A handler may change it by reference, and text_ then takes
    // whatever came back.
    BSTR text = SysAllocStringLen(text_.data(), UINT(text_.size()));
    RaiseEvent(1, value, text);
    text_.assign(text ? text : L"", SysStringLen(text));
    SysFreeString(text);
    *answer = value;
    return S_OK;
  });
}

STDMETHODIMP vmProbe::Throw(long kind) {
  return Guarded([&]() -> HRESULT {
    // Each kind throws a different exception type, so a test can see how Guarded turns each one
    // into a result: 0 bad_alloc, 1 ControlError with code 91, 3 overflow_error, and any other
    // kind runtime_error.
    if (kind == 0) throw std::bad_alloc();
    if (kind == 1)
      throw ControlError("probe", MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 91), L"探针", L"探针的错误");
    if (kind == 3) throw std::overflow_error("probe");
    throw std::runtime_error("probe");
  });
}

STDMETHODIMP vmProbe::TypeOf(VARIANT argument, short* result) { return Give(result, short(V_VT(&argument))); }

STDMETHODIMP vmProbe::get_AccessKeys(BSTR* value) {
  if (!value) return E_POINTER;
  *value = SysAllocStringLen(AccessKeys().data(), UINT(AccessKeys().size()));
  return S_OK;
}

STDMETHODIMP vmProbe::put_AccessKeys(BSTR value) {
  return Guarded([&]() -> HRESULT {
    SetAccessKeys(std::wstring(value ? value : L"", SysStringLen(value)));
    return S_OK;
  });
}

LRESULT vmProbe::SubclassHandler(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // WM_NCDESTROY is a window's last message; the throw happens only after ThrowAtWindowEnd was
  // set.
  if (message == WM_NCDESTROY && throwAtWindowEnd_) throw std::runtime_error("probe");
  return CallPrevious(window, message, wp, lp);
}

LRESULT vmProbe::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // input_ sees every message before the base handles it, and that is how surface input becomes
  // events 3 to 10.
  input_.Relay(window, message, wp, lp);
  return SubclassedControl::WindowProc(window, message, wp, lp);
}

void vmProbe::AccessKeyPress(const MSG& message) {
  // The key's wParam is narrowed to short for event 2.
  short key = static_cast<short>(message.wParam);
  RaiseEvent(2, key);
}

void vmProbe::Paint(HDC dc, const RECT& bounds) { FillRect(dc, &bounds, GetSysColorBrush(COLOR_WINDOW)); }

}  // namespace test
}  // namespace albrix
