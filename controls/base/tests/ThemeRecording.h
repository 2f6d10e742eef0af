/*
 * Wraps the recording style library for tests. The constructor installs a LibraryOverride naming
 * themerecord.dll, then loads that library itself so the Recorded... exports can be found by name.
 * It also clears the record, so counts start with this object. Drawn asks for the count and copies
 * each entry into a ThemePart, which compares class, part and state together so whole sequences
 * can be checked at once.
 */
#pragma once
// The visual-style functions of this thread taken from the recording library
// (themerecord.dll) while it lives: the handles opened and closed and every background
// drawn, read back as (class, part, state).
#include <windows.h>

#include <string>
#include <tuple>
#include <vector>

#include "ThemeAPI.h"

namespace albrix::test {

struct ThemePart {
  std::wstring themeClass;
  int part;
  int state;
  bool operator==(const ThemePart& other) const {
    return std::tie(themeClass, part, state) == std::tie(other.themeClass, other.part, other.state);
  }
};

class ThemeRecording {
 public:
  ThemeRecording() : override_("themerecord.dll"), library_(LoadLibraryA("themerecord.dll")) { Clear(); }
  ThemeRecording(const ThemeRecording&) = delete;
  ThemeRecording& operator=(const ThemeRecording&) = delete;
  ~ThemeRecording() {
    if (library_) FreeLibrary(library_);
  }

  bool Loaded() const { return library_ != nullptr; }
  void Clear() const { Function<void (*)()>("RecordedClear")(); }
  int Opened() const { return Function<int (*)()>("RecordedOpened")(); }
  int Closed() const { return Function<int (*)()>("RecordedClosed")(); }
  std::vector<ThemePart> Drawn() const {
    std::vector<ThemePart> drawn;
    const int count = Function<int (*)()>("RecordedDrawCount")();
    for (int i = 0; i < count; ++i) {
      // A class list longer than 63 characters comes back cut short to fit this buffer.
      wchar_t name[64] = {};
      ThemePart part{L"", 0, 0};
      Function<void (*)(int, wchar_t*, int, int*, int*)>("RecordedDraw")(i, name, 64, &part.part, &part.state);
      part.themeClass = name;
      drawn.push_back(part);
    }
    return drawn;
  }

 private:
  template <typename F>
  F Function(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
  }

  const ThemeAPI::LibraryOverride override_;
  const HMODULE library_;
};

}  // namespace albrix::test
