#pragma once
// The catalogue window's detail view: the picked issue drawn as text into a DragBox inside
// its viewport picture box, labels on the left and values beside them, with a one-line
// item table when the window is wide (1024 pixels or more) and one block per item when not.
#include <string>

#include "ControlPart.h"
#include "PictureBox.h"

namespace albrix {

// Draws one issue into `box` through its hdc: its name, the "column:value|" rows of
// `detail`, the rows of `items` (each ended by CR LF, "code::text::value::quantity in
// pieces") and the remark. The box goes to the viewport's top left
// corner, as wide as the viewport's inside and as high as what was drawn, never less than
// the viewport's inside.
void ShowDetail(ControlPart& box, const PictureBox& viewport, bool wide, const std::wstring& name,
                const std::wstring& detail, const std::wstring& items, const std::wstring& remark);

// A caption of 2 characters spread to first + four blanks + second, one of 3 with a blank
// between each; any other caption unchanged.
std::wstring FormatCaption(const std::wstring& caption);

}  // namespace albrix
