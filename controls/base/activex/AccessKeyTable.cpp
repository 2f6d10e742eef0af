/*
 * Turns a string of key characters into an Alt accelerator table handed to the container and tests
 * routed key messages against the same characters; CaptionAccessKey picks the marked character out
 * of a caption.
 */
#include "AccessKeyTable.h"

#include <cwctype>
#include <vector>

namespace albrix {

namespace {
// The key of a character on this keyboard, 0 when it has none.
BYTE VirtualKeyOf(wchar_t c) {
  const SHORT scan = VkKeyScanW(c);
  return scan == -1 ? 0 : LOBYTE(scan);
}
}  // namespace

std::wstring CaptionAccessKey(const std::wstring& caption) {
  // Stopping one short of the end means a trailing "&" marks nothing; "Save && &Quit" gives "Q".
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] != L'&') return caption.substr(i + 1, 1);
    ++i;  // a literal ampersand
  }
  return L"";
}

AccessKeyTable::~AccessKeyTable() {
  if (table_) DestroyAcceleratorTable(table_);
}

void AccessKeyTable::Set(const std::wstring& keys) {
  keys_ = keys;
  if (table_) DestroyAcceleratorTable(table_);
  table_ = nullptr;
  count_ = 0;
  std::vector<ACCEL> entries;
  for (wchar_t c : keys_)
    if (BYTE key = VirtualKeyOf(c)) entries.push_back(ACCEL{FVIRTKEY | FALT, key, 0});
  if (entries.empty()) return;
  table_ = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
  // count_ stays 0 when the table could not be created, so Fill then hands over no table and a
  // count of 0.
  if (table_) count_ = static_cast<int>(entries.size());
}

void AccessKeyTable::Fill(CONTROLINFO& info) const {
  info.hAccel = table_;
  info.cAccel = static_cast<USHORT>(count_);
  info.dwFlags = 0;
}

bool AccessKeyTable::Matches(const MSG& message) const {
  for (wchar_t c : keys_) {
    switch (message.message) {
      case WM_SYSKEYDOWN:
      case WM_KEYDOWN:
        if (VirtualKeyOf(c) && message.wParam == VirtualKeyOf(c)) return true;
        break;
      case WM_SYSCHAR:
      case WM_CHAR:
        // Character messages compare case-insensitively, so "a" and "A" match the same key.
        if (std::towupper(static_cast<wint_t>(message.wParam)) == std::towupper(c)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace albrix
