/*
 * Get opens the thread's handle lazily and retries on every call while it stays null; Close
 * releases it so the next Get reopens it.
 */
#include "ComboTheme.h"

#include "ThemeAPI.h"

namespace albrix {
namespace {
thread_local HTHEME threadTheme = nullptr;
}  // namespace

HTHEME ComboTheme::Get(HWND window) {
  if (!threadTheme && ThemeAPI::ThemeEnabled()) threadTheme = ThemeAPI::OpenThemeData(window, L"COMBOBOX");
  return threadTheme;
}

void ComboTheme::Close() {
  if (threadTheme) ThemeAPI::CloseThemeData(threadTheme);
  threadTheme = nullptr;
}

}  // namespace albrix
