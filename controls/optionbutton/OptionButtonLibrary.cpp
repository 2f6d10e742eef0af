// The registration table of the option button library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoOptionButton.h"
#include "vmOptionButton.h"

namespace albrix {

namespace {
// One entry, matching the count of 1 given to kLibrary; ToggleControl reads it as classes[0].
const ControlClass kClasses[] = {
    {&CLSID_vmOptionButton, &IID__vmOptionButton, &DIID___vmOptionButton, L"vmOptionButton",
     L"VelmoOptionButton.vmOptionButton", L"Korrin控件组 - 选项按钮",
     OLEMISC_ACTSLIKEBUTTON | OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmOptionButton>},
};
const ControlLibrary kLibrary{&LIBID_VelmoOptionButton, 1, 1, kClasses, 1};
}  // namespace

// Returns the static table, which lives for the whole program.
const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
