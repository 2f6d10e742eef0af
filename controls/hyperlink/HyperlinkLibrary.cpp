// The registration table of the hyperlink label library.
#include <olectl.h>

#include "ControlLibrary.h"
#include "VelmoHyperlink.h"
#include "vmHyperlink.h"

namespace albrix {

namespace {
// Each entry pairs a class with its interface and event GUIDs, its names, its OLEMISC status flags
// and a factory; CreateControl<vmHyperlink> builds the instance.
const ControlClass kClasses[] = {
    {&CLSID_vmHyperlink, &IID__vmHyperlink, &DIID___vmHyperlink, L"vmHyperlink", L"VelmoHyperlink.vmHyperlink",
     L"Korrin控件组 - 超链接标签",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST,
     30000, &CreateControl<vmHyperlink>},
};
// Built once at static initialisation. ThisLibrary hands out a reference to it, valid for the
// whole life of the module.
const ControlLibrary kLibrary{&LIBID_VelmoHyperlink, 1, 0, kClasses, 1};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

}  // namespace albrix
