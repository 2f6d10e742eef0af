// The registration table of the combo box library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoComboBox.h"
#include "ppgItem.h"
#include "vmComboBox.h"

namespace albrix {

namespace {
// The item list: the one page that edits what the combo box cannot show at design time.
const CLSID* const kComboBoxPages[] = {&CLSID_ppgItem};
const ControlClass kClasses[] = {
    {&CLSID_vmComboBox, &IID__vmComboBox, &DIID___vmComboBox, L"vmComboBox", L"VelmoComboBox.vmComboBox",
     L"Korrin控件组 - 组合框",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmComboBox>, kComboBoxPages, 1},
};
const PageClass kPages[] = {{&CLSID_ppgItem, L"VelmoComboBox.ppgItem", &CreateControl<ppgItem>}};
const ControlLibrary kLibrary{&LIBID_VelmoComboBox, 1, 1, kClasses, 1, kPages, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
