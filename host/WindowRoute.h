#pragma once
// The window procedure of a class whose windows carry their object: the object arrives
// through CreateWindowEx's parameter, is kept in the user data, and answers every message
// of its own window with Handle(). T declares RouteToObject<T> a friend. What Handle() lets
// out never unwinds into the platform: the message then gets the default handling.
#include <windows.h>

#include "ComGuard.h"

namespace albrix {

template <class T>
LRESULT CALLBACK RouteToObject(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    object->window_ = window;
  }
  auto* object = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!object || object->window_ != window) return DefWindowProcW(window, message, wp, lp);
  return GuardedMessage(window, message, wp, lp, [&] { return object->Handle(message, wp, lp); });
}

}  // namespace albrix
