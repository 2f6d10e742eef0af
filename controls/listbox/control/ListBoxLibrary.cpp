// The registration table of the list box library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoListBox.h"
#include "ppgItem.h"
#include "vmListBox.h"

namespace albrix {

namespace {
// The item list, then the host's standard colour and picture pages.
const CLSID* const kListBoxPages[] = {&CLSID_ppgItem, &CLSID_CColorPropPage, &CLSID_CPicturePropPage};
const ControlClass kClasses[] = {
    {&CLSID_vmListBox, &IID__vmListBox, &DIID___vmListBox, L"vmListBox", L"VelmoListBox.vmListBox",
     L"Korrin控件组 - 列表框",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmListBox>, kListBoxPages, 3},
};
const PageClass kPages[] = {{&CLSID_ppgItem, L"VelmoListBox.ppgItem", &CreateControl<ppgItem>}};
const ControlLibrary kLibrary{&LIBID_VelmoListBox, 1, 2, kClasses, 1, kPages, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
