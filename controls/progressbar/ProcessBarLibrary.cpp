// The registration table of the progress bar library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoProcessBar.h"
#include "vmProcessBar.h"

namespace albrix {

namespace {
// The one control class: its class, dispatch and event identities, names, OLE status flags, 30000
// and the factory that builds a vmProcessBar.
const ControlClass kClasses[] = {
    {&CLSID_vmProcessBar, &IID__vmProcessBar, &DIID___vmProcessBar, L"vmProcessBar", L"VelmoProcessBar.vmProcessBar",
     L"Velmo 进度条",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST | OLEMISC_NOUIACTIVATE,
     30000, &CreateControl<vmProcessBar>},
};
// Version 1.0; the final 1 is the number of rows in kClasses.
const ControlLibrary kLibrary{&LIBID_VelmoProcessBar, 1, 0, kClasses, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
