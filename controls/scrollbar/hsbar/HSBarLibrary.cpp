// The registration table of the horizontal scroll-bar library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoHSBar.h"
#include "vmHSBar.h"

namespace albrix {

namespace {
// The library's only class, together with its interface and event identities, names, the status
// bits it gives containers, and the function that creates a vmHSBar.
const ControlClass kClasses[] = {
    {&CLSID_vmHSBar, &IID__vmHSBar, &DIID___vmHSBar, L"vmHSBar", L"VelmoHSBar.vmHSBar", L"Korrin控件组 - 水平滚动条",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmHSBar>},
};
const ControlLibrary kLibrary{&LIBID_VelmoHSBar, 1, 1, kClasses, 1};
}  // namespace

// The table is a constant with static lifetime, so the returned reference stays valid while the
// module is loaded.
const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
