#pragma once
// What each member of a control reads when nothing has set it yet, checked through its
// dispatch interface by member name, as a script reads it.
#include <oaidl.h>

#include <cstdint>

namespace albrix::test {

// What a member reads: a number (compared as its 32 bits, so colours, enumerations and
// negative numbers alike), a flag, a text, a picture with an image, an object of any kind
// (a font, an empty picture), or nothing (an empty object reference).
struct Expected {
  enum Kind { kNumber, kFlag, kText, kPicture, kObject, kNothing } kind;
  std::uint32_t number = 0;
  const wchar_t* text = L"";
};
inline Expected Number(long value) { return {Expected::kNumber, static_cast<std::uint32_t>(value)}; }
inline Expected Color(std::uint32_t value) { return {Expected::kNumber, value}; }
inline Expected Flag(bool value) { return {Expected::kFlag, value}; }
inline Expected Text(const wchar_t* value) { return {Expected::kText, 0, value}; }
inline const Expected kPicture{Expected::kPicture};
inline const Expected kObject{Expected::kObject};
inline const Expected kNothing{Expected::kNothing};

struct Initial {
  const wchar_t* member;
  Expected value;
};

DISPID IdOf(IDispatch* object, const wchar_t* member);
// Reads the member and checks its value (a failure names the member).
void ExpectReads(IDispatch* object, const Initial& initial);

}  // namespace albrix::test
