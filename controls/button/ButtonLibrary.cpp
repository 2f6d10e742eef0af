// The registration table of the command button library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoCommandButton.h"
#include "vmButton.h"

namespace albrix {

namespace {
// One entry per control class: its class, dispatch and event interface identifiers, names, OLEMISC
// flags, 30000 and its factory; vmButton's constructor takes entry 0.
const ControlClass kClasses[] = {
    {&CLSID_vmButton, &IID__vmButton, &DIID___vmButton, L"vmButton", L"VelmoCommandButton.vmButton",
     L"Velmo 命令按钮",
     OLEMISC_ACTSLIKEBUTTON | OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmButton>},
};
// The trailing 1 matches the single entry of kClasses.
const ControlLibrary kLibrary{&LIBID_VelmoCommandButton, 1, 0, kClasses, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
