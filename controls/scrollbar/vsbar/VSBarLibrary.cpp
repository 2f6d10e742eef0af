// The registration table of the vertical scroll-bar library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoVSBar.h"
#include "vmVSBar.h"

namespace albrix {

namespace {
// The only class entry holds its ids, names, OLEMISC flags, 30000 and a factory that makes
// vmVSBar.
const ControlClass kClasses[] = {
    {&CLSID_vmVSBar, &IID__vmVSBar, &DIID___vmVSBar, L"vmVSBar", L"VelmoVSBar.vmVSBar", L"Korrin控件组 - 垂直滚动条",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmVSBar>},
};
// The final 1 matches the single entry in kClasses.
const ControlLibrary kLibrary{&LIBID_VelmoVSBar, 1, 1, kClasses, 1};
}  // namespace

// Returns the one static library table.
const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
