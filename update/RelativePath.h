#pragma once
// Names that come from outside (the server's version file, an archive's entries, the
// installation journal) for places below a folder: one rule decides whether such a name
// is a place there before anything is made of it.
#include <optional>
#include <string>

namespace albrix {

// Whether `part` names one file or folder exactly as written, in any folder: not empty; not
// ending with a dot or a blank (the platform drops them, so "..." or "a." would name another
// place); no control character (a tab is also the journal's field separator); none of
// < > : " / \ | ? *; and no device name (CON, PRN, AUX, NUL, COM0 to COM9, COM¹ to COM³,
// LPT0 to LPT9, LPT¹ to LPT³, the console's own), whatever extension it carries.
bool IsFileName(const std::wstring& part);

// The place below a folder that `name` stands for: its parts (separated by "\" or "/")
// joined by "\", without a trailing one, and "" for the folder itself (empty parts and "."
// drop out). Nothing when the name starts at a root (a leading separator: a drive's root or
// a share) or a part is no file name (a drive letter, "..", a device, ...).
std::optional<std::wstring> RelativePath(const std::wstring& name);

}  // namespace albrix
