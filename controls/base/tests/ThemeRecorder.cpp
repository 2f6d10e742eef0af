// A visual-style library that hands every call on to the platform's and keeps a record of
// the handles opened and closed and of each background drawn (class, part, state), which a
// test reads through the Recorded... functions.
#include <windows.h>
#include <uxtheme.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Holds one recorded background draw. themeClass is the class list the handle was opened with, or
// "?" when the handle was not opened through this library.
struct Drawn {
  std::wstring themeClass;
  int part;
  int state;
};

// classes maps each handle still open to its class list, so draws can name their class. opened and
// closed count calls since the last RecordedClear.
struct Record {
  std::map<HTHEME, std::wstring> classes;
  std::vector<Drawn> drawn;
  int opened = 0;
  int closed = 0;
};

// A function-local static is built on first use, so any exported function can reach the record
// whatever order statics are initialised in.
Record& TheRecord() {
  static Record record;
  return record;
}

HMODULE Platform() {
  // The platform library is loaded once, on first use, and is never freed here.
  static const HMODULE library = LoadLibraryA("uxtheme.dll");
  return library;
}

template <typename F>
F Forward(const char* name) {
  // The function is looked up again on every call. The cast through void* turns the FARPROC into
  // F, which callers take from the platform declaration with decltype.
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Platform(), name)));
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI IsAppThemed() { return Forward<decltype(&::IsAppThemed)>("IsAppThemed")(); }

__declspec(dllexport) HTHEME WINAPI OpenThemeData(HWND window, LPCWSTR classList) {
  const HTHEME theme = Forward<decltype(&::OpenThemeData)>("OpenThemeData")(window, classList);
  // Only handles the platform returned are counted and named; a failed open leaves the record
  // unchanged.
  if (theme) {
    ++TheRecord().opened;
    TheRecord().classes[theme] = classList;
  }
  return theme;
}

__declspec(dllexport) HRESULT WINAPI CloseThemeData(HTHEME theme) {
  // Every close is counted and forgotten before forwarding, including handles this library never
  // recorded.
  ++TheRecord().closed;
  TheRecord().classes.erase(theme);
  return Forward<decltype(&::CloseThemeData)>("CloseThemeData")(theme);
}

__declspec(dllexport) HRESULT WINAPI DrawThemeBackground(HTHEME theme, HDC dc, int part, int state,
                                                         const RECT* rect, const RECT* clip) {
  // The draw is recorded before forwarding, so it appears even when the platform call fails.
  const auto known = TheRecord().classes.find(theme);
  TheRecord().drawn.push_back({known == TheRecord().classes.end() ? L"?" : known->second, part, state});
  return Forward<decltype(&::DrawThemeBackground)>("DrawThemeBackground")(theme, dc, part, state, rect, clip);
}

__declspec(dllexport) HRESULT WINAPI DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text,
                                                   int length, DWORD flags, DWORD flags2, const RECT* rect) {
  // This and the remaining functions forward without recording.
  return Forward<decltype(&::DrawThemeText)>("DrawThemeText")(theme, dc, part, state, text, length, flags, flags2,
                                                              rect);
}

__declspec(dllexport) HRESULT WINAPI GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state,
                                                              const RECT* rect, HRGN* region) {
  return Forward<decltype(&::GetThemeBackgroundRegion)>("GetThemeBackgroundRegion")(theme, dc, part, state, rect,
                                                                                    region);
}

__declspec(dllexport) HRESULT WINAPI GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state,
                                                                   const RECT* bounds, RECT* content) {
  return Forward<decltype(&::GetThemeBackgroundContentRect)>("GetThemeBackgroundContentRect")(theme, dc, part, state,
                                                                                              bounds, content);
}

__declspec(dllexport) HRESULT WINAPI GetThemeInt(HTHEME theme, int part, int state, int property, int* value) {
  return Forward<decltype(&::GetThemeInt)>("GetThemeInt")(theme, part, state, property, value);
}

__declspec(dllexport) HRESULT WINAPI GetThemePartSize(HTHEME theme, HDC dc, int part, int state, RECT* rect,
                                                      THEMESIZE which, SIZE* size) {
  return Forward<decltype(&::GetThemePartSize)>("GetThemePartSize")(theme, dc, part, state, rect, which, size);
}

__declspec(dllexport) HRESULT WINAPI GetThemeColor(HTHEME theme, int part, int state, int property,
                                                   COLORREF* colour) {
  return Forward<decltype(&::GetThemeColor)>("GetThemeColor")(theme, part, state, property, colour);
}

__declspec(dllexport) HRESULT WINAPI GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int property,
                                                    int* value) {
  return Forward<decltype(&::GetThemeMetric)>("GetThemeMetric")(theme, dc, part, state, property, value);
}

// ---- the record

__declspec(dllexport) void RecordedClear() {
  // The handle-to-class map is kept, so handles opened before a clear still name their class in
  // later draws.
  TheRecord().drawn.clear();
  TheRecord().opened = TheRecord().closed = 0;
}

__declspec(dllexport) int RecordedOpened() { return TheRecord().opened; }
__declspec(dllexport) int RecordedClosed() { return TheRecord().closed; }
__declspec(dllexport) int RecordedDrawCount() { return static_cast<int>(TheRecord().drawn.size()); }

// The class (at most size characters with its terminator), part and state of drawing i.
__declspec(dllexport) void RecordedDraw(int i, wchar_t* themeClass, int size, int* part, int* state) {
  // i must be below RecordedDrawCount(); at checks the index and throws otherwise.
  const Drawn& d = TheRecord().drawn.at(static_cast<size_t>(i));
  lstrcpynW(themeClass, d.themeClass.c_str(), size);
  *part = d.part;
  *state = d.state;
}

}  // extern "C"
