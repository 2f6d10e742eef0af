#pragma once
// A control's access keys: the characters that, pressed with Alt anywhere on the host's
// window, reach the control (IOleControl::GetControlInfo hands them to the container as an
// accelerator table, and the container calls OnMnemonic when one is pressed).
#include <ocidl.h>
#include <olectl.h>

#include <string>

namespace albrix {

// The access key a caption marks the way button and label captions do: the character after the
// first single "&" ("&&" shows one ampersand and marks nothing); empty when none is marked.
std::wstring CaptionAccessKey(const std::wstring& caption);

class AccessKeyTable {
 public:
  AccessKeyTable() = default;
  AccessKeyTable(const AccessKeyTable&) = delete;
  AccessKeyTable& operator=(const AccessKeyTable&) = delete;
  ~AccessKeyTable();

  void Set(const std::wstring& keys);
  const std::wstring& Keys() const { return keys_; }
  // The accelerator table for the container (owned by this object).
  void Fill(CONTROLINFO& info) const;
  // Whether a key message the container routed is one of the keys.
  bool Matches(const MSG& message) const;

 private:
  std::wstring keys_;
  HACCEL table_ = nullptr;
  int count_ = 0;
};

}  // namespace albrix
