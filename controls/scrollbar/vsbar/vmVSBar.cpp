/*
 * Constructs vmVSBar, handing the shell its kind, display name and 16×100 size.
 */
#include "vmVSBar.h"

namespace albrix {

vmVSBar::vmVSBar() : ScrollBarControl(ScrollBarKind{true, L"Korrin控件组 - 垂直滚动条"}, SIZE{16, 100}) {}

}  // namespace albrix
