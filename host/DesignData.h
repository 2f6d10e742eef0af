#pragma once
// A window's design data: the window's own values and, in design order, every hosted part
// with its kind (an intrinsic kind or a control's ProgID), control-array index, container,
// position, extender values and the saved properties handed to a control's property bag.
//
// Text format, one item a line ('#' starts a comment line):
//   Form NAME                   the window; "key = value" lines follow
//   Part NAME[(INDEX)] KIND     a hosted part; "key = value" lines follow
//   .Key = value                a saved property of the part above
//   .Key.Attribute = value      an attribute of a saved font (Name, Size, Bold, Italic, Underline)
// Values are taken as written, blanks around them dropped; a value in double quotes keeps
// its blanks; "\n" in a value stands for a line break.
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace albrix {

using DesignValues = std::vector<std::pair<std::wstring, std::wstring>>;

// Looks a key up; fallback when absent.
const std::wstring& ValueOf(const DesignValues& values, std::wstring_view key, const std::wstring& fallback);
long LongOf(const DesignValues& values, std::wstring_view key, long fallback);
bool BoolOf(const DesignValues& values, std::wstring_view key, bool fallback);

// "123", "-4", "&HFF00FF" or "&H8000000F&" as a number; fallback when it is none of them.
long ParseLong(std::wstring_view text, long fallback);

struct DesignPart {
  std::wstring name;
  int index = -1;  // -1: not a control-array element
  std::wstring kind;
  DesignValues values;
  DesignValues saved;
};

struct DesignData {
  std::wstring formName;
  DesignValues form;
  std::vector<DesignPart> parts;

  static DesignData Parse(std::wstring_view text);
  // A UTF-8 RCDATA resource of the module.
  static DesignData FromResource(HMODULE module, const wchar_t* name);
};

}  // namespace albrix
