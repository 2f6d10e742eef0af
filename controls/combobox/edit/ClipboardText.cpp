#include "ClipboardText.h"

#include <cstring>

namespace albrix {

namespace {

// Holds the clipboard open for one scope.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  explicit operator bool() const { return open_; }

 private:
  bool open_;
};

}  // namespace

bool PutClipboardText(HWND owner, const std::string& bytes) {
  OpenedClipboard clipboard(owner);
  if (!clipboard || !EmptyClipboard()) return false;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
  if (!memory) return false;
  if (void* target = GlobalLock(memory)) {
    std::memcpy(target, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_TEXT, memory)) return true;  // the clipboard owns it now
  }
  GlobalFree(memory);
  return false;
}

std::optional<std::string> ClipboardText(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return std::nullopt;
  OpenedClipboard clipboard(owner);
  if (!clipboard) return std::nullopt;
  HANDLE memory = GetClipboardData(CF_TEXT);
  if (!memory) return std::nullopt;
  const char* source = static_cast<const char*>(GlobalLock(memory));
  if (!source) return std::nullopt;
  // The text ends at its terminator or at the end of the block, whichever comes first.
  const SIZE_T size = GlobalSize(memory);
  std::string text(source, strnlen(source, size));
  GlobalUnlock(memory);
  return text;
}

}  // namespace albrix
