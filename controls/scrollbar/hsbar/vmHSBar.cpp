/*
 * Constructs the horizontal control by handing its kind and a 100 x 16 size to the shell.
 */
#include "vmHSBar.h"

namespace albrix {

vmHSBar::vmHSBar() : ScrollBarControl(ScrollBarKind{false, L"Korrin控件组 - 水平滚动条"}, SIZE{100, 16}) {}

}  // namespace albrix
