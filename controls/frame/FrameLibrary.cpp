// The registration table of the frame library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoFrame.h"
#include "vmFrame.h"

namespace albrix {

namespace {
// The one class the library registers: its identifiers, names, status flags for a simple-frame
// control that activates when visible, the number 30000 and its factory.
const ControlClass kClasses[] = {
    {&CLSID_vmFrame, &IID__vmFrame, &DIID___vmFrame, L"vmFrame", L"VelmoFrame.vmFrame", L"Korrin控件组 - 框架",
     OLEMISC_SIMPLEFRAME | OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmFrame>},
};
// The trailing 1 is the length of kClasses and must follow it when classes are added.
const ControlLibrary kLibrary{&LIBID_VelmoFrame, 1, 1, kClasses, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
