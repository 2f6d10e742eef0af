#pragma once
// The one way out of a COM method: an exception that would leave it becomes an HRESULT
// (E_OUTOFMEMORY when memory ran out, error 6 when arithmetic overflowed, a control's own
// error, E_FAIL for anything else; each with error information), so no exception ever
// unwinds into a caller that cannot take one. Every interface method runs its body through
// Guarded.
#include <windows.h>

#include <new>
#include <stdexcept>

#include "ControlError.h"

namespace albrix {

// Sets the error information of `error` and answers its HRESULT.
HRESULT ReportControlError(const ControlError& error) noexcept;
// The same for an error of the runtime: the library's name as source, the standard text
// of `number`.
HRESULT ReportRuntimeError(HRESULT result, long number) noexcept;

template <class Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const ControlError& error) {
    return ReportControlError(error);
  } catch (const std::bad_alloc&) {
    return ReportRuntimeError(E_OUTOFMEMORY, 7);
  } catch (const std::length_error&) {
    return ReportRuntimeError(E_OUTOFMEMORY, 7);
  } catch (const std::overflow_error&) {
    return ReportRuntimeError(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 6), 6);
  } catch (...) {
    return ReportRuntimeError(E_FAIL, 51);
  }
}

// The body of a window procedure: an exception must not unwind into the system's window code
// either; the message then gets the default handling.
template <class Body>
LRESULT GuardedMessage(HWND window, UINT message, WPARAM wp, LPARAM lp, Body&& body) noexcept {
  LRESULT result = 0;
  if (FAILED(Guarded([&] {
        result = body();
        return S_OK;
      })))
    result = DefWindowProcW(window, message, wp, lp);
  return result;
}

}  // namespace albrix
