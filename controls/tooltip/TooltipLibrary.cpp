// The registration table of the tooltip library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "TooltipInterfaces.h"
#include "vmTooltip.h"

namespace albrix {

namespace {
// A single control class: its class and interface IDs, its names, status flags that make it
// invisible at run time, and CreateControl<vmTooltip> as its factory.
const ControlClass kClasses[] = {
    {&CLSID_vmTooltip, &IID__vmTooltip, &DIID___vmTooltip, L"vmTooltip", L"VelmoTooltip.vmTooltip",
     L"Velmo 气泡提示",
     OLEMISC_INVISIBLEATRUNTIME | OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmTooltip>},
};
// The library ID, with kClasses and its one entry.
const ControlLibrary kLibrary{&LIBID_VelmoTooltip, 1, 0, kClasses, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
