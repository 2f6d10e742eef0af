/*
 * Binds the visual-style functions lazily, one thread at a time. Each ThemeAPI wrapper passes its
 * slot in the thread's Binding to Call. Call loads the named library once, looks up the export by
 * name, and then either calls it or returns the wrapper's fallback. ThemeEnabled loads and frees
 * the library on its own and does not use the slots. LibraryOverride changes the library name
 * through Rebind, which frees the loaded library and empties every slot, so later calls bind again
 * from the new name.
 */
#include "ThemeAPI.h"

#include <memory>
#include <type_traits>

namespace albrix {
namespace {

using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)>;


template <typename F>
F Export(HMODULE module, const char* name) {
  // A name the library does not export gives nullptr here, so the slot stays empty and the wrapper
  // answers its fallback.
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The functions bound so far, each on its first call.
struct Bound {
  decltype(&::IsAppThemed) isAppThemed = nullptr;
  decltype(&::OpenThemeData) openThemeData = nullptr;
  decltype(&::CloseThemeData) closeThemeData = nullptr;
  decltype(&::DrawThemeBackground) drawThemeBackground = nullptr;
  decltype(&::DrawThemeText) drawThemeText = nullptr;
  decltype(&::GetThemeBackgroundRegion) getThemeBackgroundRegion = nullptr;
  decltype(&::GetThemeBackgroundContentRect) getThemeBackgroundContentRect = nullptr;
  decltype(&::GetThemeInt) getThemeInt = nullptr;
  decltype(&::GetThemePartSize) getThemePartSize = nullptr;
  decltype(&::GetThemeColor) getThemeColor = nullptr;
  decltype(&::GetThemeMetric) getThemeMetric = nullptr;
};

// Module data of this thread, without a destructor: one that runs at thread end hangs the
// thread when the library was unloaded first. A bound library stays loaded for the thread.
struct Binding {
  const char* name = "uxtheme.dll";
  HMODULE library = nullptr;
  Bound bound;

  void Rebind(const char* library_name) {
    // The slots are cleared right after this, so no bound pointer is left pointing into a library
    // that may now be unloaded.
    if (library) FreeLibrary(library);
    library = nullptr;
    // Empty slots make Call load the library and look up each function again, from the new name,
    // on its next call.
    bound = Bound{};
    // Only the pointer is kept, so the caller must keep the string alive: LibraryOverride holds it
    // in library_ until it rebinds.
    name = library_name;
  }
};
// Makes sure no destructor runs at thread end for this thread_local.
static_assert(std::is_trivially_destructible_v<Binding>);

thread_local Binding binding;

// The fallback of every HRESULT wrapper when the library or the export is missing.
constexpr HRESULT kUnbound = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);

// Calls the function in slot, binding it by name first; fallback when it cannot be bound.
template <typename F, typename R, typename... Args>
R Call(F& slot, const char* name, R fallback, Args... args) {
  if (!slot) {
    // A failed load leaves library null, and so do the slots; the load is therefore tried again on
    // every later call.
    if (!binding.library) binding.library = LoadLibraryA(binding.name);
    if (binding.library) slot = Export<F>(binding.library, name);
  }
  // When the export is missing, the slot stays null and this returns fallback, so GetProcAddress
  // is tried again on each call.
  return slot ? slot(args...) : fallback;
}

}  // namespace

bool ThemeAPI::ThemeEnabled() {
  // This reference is counted apart from binding.library and is freed on return, so a library that
  // Call bound stays loaded.
  const Library library(LoadLibraryA(binding.name), &FreeLibrary);
  if (!library) return false;
  const auto isAppThemed = Export<decltype(&::IsAppThemed)>(library.get(), "IsAppThemed");
  // False both when the library lacks the export and when it answers FALSE.
  return isAppThemed && isAppThemed() != FALSE;
}

BOOL ThemeAPI::IsAppThemed() {
  // BOOL{FALSE} makes R deduce as BOOL, the type the bound function returns.
  return Call(binding.bound.isAppThemed, "IsAppThemed", BOOL{FALSE});
}

HTHEME ThemeAPI::OpenThemeData(HWND window, LPCWSTR classList) {
  // HTHEME{nullptr} makes R deduce as HTHEME rather than std::nullptr_t.
  return Call(binding.bound.openThemeData, "OpenThemeData", HTHEME{nullptr}, window, classList);
}

HRESULT ThemeAPI::CloseThemeData(HTHEME theme) {
  return Call(binding.bound.closeThemeData, "CloseThemeData", kUnbound, theme);
}

HRESULT ThemeAPI::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state,
                                      const RECT* rect, const RECT* clip) {
  return Call(binding.bound.drawThemeBackground, "DrawThemeBackground", kUnbound, theme, dc,
              part, state, rect, clip);
}

HRESULT ThemeAPI::DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text,
                                int length, DWORD flags, DWORD flags2, const RECT* rect) {
  return Call(binding.bound.drawThemeText, "DrawThemeText", kUnbound, theme, dc, part, state,
              text, length, flags, flags2, rect);
}

HRESULT ThemeAPI::GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state,
                                           const RECT* rect, HRGN* region) {
  return Call(binding.bound.getThemeBackgroundRegion, "GetThemeBackgroundRegion", kUnbound,
              theme, dc, part, state, rect, region);
}

HRESULT ThemeAPI::GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state,
                                                const RECT* bounds, RECT* content) {
  return Call(binding.bound.getThemeBackgroundContentRect, "GetThemeBackgroundContentRect",
              kUnbound, theme, dc, part, state, bounds, content);
}

HRESULT ThemeAPI::GetThemeInt(HTHEME theme, int part, int state, int property, int* value) {
  return Call(binding.bound.getThemeInt, "GetThemeInt", kUnbound, theme, part, state, property,
              value);
}

HRESULT ThemeAPI::GetThemePartSize(HTHEME theme, HDC dc, int part, int state, RECT* rect,
                                   THEMESIZE which, SIZE* size) {
  return Call(binding.bound.getThemePartSize, "GetThemePartSize", kUnbound, theme, dc, part,
              state, rect, which, size);
}

HRESULT ThemeAPI::GetThemeColor(HTHEME theme, int part, int state, int property,
                                COLORREF* colour) {
  return Call(binding.bound.getThemeColor, "GetThemeColor", kUnbound, theme, part, state,
              property, colour);
}

HRESULT ThemeAPI::GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int property,
                                 int* value) {
  return Call(binding.bound.getThemeMetric, "GetThemeMetric", kUnbound, theme, dc, part, state,
              property, value);
}

// previous_ is read before Rebind replaces the name, so nested overrides put the names back in
// reverse order.
ThemeAPI::LibraryOverride::LibraryOverride(const std::string& library)
    : library_(library), previous_(binding.name) {
  binding.Rebind(library_.c_str());
}

// Rebinding frees the override's library and clears the slots, so nothing bound from that library
// is called afterwards.
ThemeAPI::LibraryOverride::~LibraryOverride() { binding.Rebind(previous_); }

}  // namespace albrix
