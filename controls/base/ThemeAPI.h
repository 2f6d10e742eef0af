#pragma once
// The visual-style query and the visual-style functions the controls draw with, taken by
// name from "uxtheme.dll" when first called, so a system without it still runs the controls
// (ThemeEnabled is then false and the controls draw their skins).
#include <windows.h>
#include <uxtheme.h>

#include <string>

namespace albrix {

class ThemeAPI {
 public:
  ThemeAPI() = delete;

  // Whether a visual style is active for this application: the library loads and says so.
  // Asked afresh on every call.
  static bool ThemeEnabled();

  // The platform functions, with their signatures. A function that cannot be bound answers
  // FALSE, nullptr or HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND).
  static BOOL IsAppThemed();
  static HTHEME OpenThemeData(HWND window, LPCWSTR classList);
  static HRESULT CloseThemeData(HTHEME theme);
  static HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                     const RECT* clip);
  static HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text,
                               int length, DWORD flags, DWORD flags2, const RECT* rect);
  static HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state,
                                          const RECT* rect, HRGN* region);
  static HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state,
                                               const RECT* bounds, RECT* content);
  static HRESULT GetThemeInt(HTHEME theme, int part, int state, int property, int* value);
  static HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, RECT* rect,
                                  THEMESIZE which, SIZE* size);
  static HRESULT GetThemeColor(HTHEME theme, int part, int state, int property,
                               COLORREF* colour);
  static HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int property,
                                int* value);

  // Takes the visual-style functions of this thread from another library while it lives
  // (a missing one gives the classic look): how tests drive both branches of a control.
  class LibraryOverride {
   public:
    explicit LibraryOverride(const std::string& library);
    LibraryOverride(const LibraryOverride&) = delete;
    LibraryOverride& operator=(const LibraryOverride&) = delete;
    ~LibraryOverride();

   private:
    const std::string library_;
    const char* const previous_;
  };
};

}  // namespace albrix
