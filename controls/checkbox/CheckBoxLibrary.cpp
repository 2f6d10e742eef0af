// The registration table of the check box library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoCheckBox.h"
#include "vmCheckBox.h"

namespace albrix {

namespace {
// The only class: identifiers of the class, its interface and event interface, names,
// miscellaneous status flags and the factory that creates a vmCheckBox.
const ControlClass kClasses[] = {
    {&CLSID_vmCheckBox, &IID__vmCheckBox, &DIID___vmCheckBox, L"vmCheckBox", L"VelmoCheckBox.vmCheckBox",
     L"Korrin复选框",
     OLEMISC_ACTSLIKEBUTTON | OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmCheckBox>},
};
// The count 1 must match the entries in kClasses.
const ControlLibrary kLibrary{&LIBID_VelmoCheckBox, 1, 1, kClasses, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
