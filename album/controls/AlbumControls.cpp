/*
 * Exposes the album's three controls to this program from one table. Each entry gives a control's
 * class, interface and event ids, ProgID, display name, OLEMISC flags and factory.
 * GetAlbumClassObject answers class-object requests from that table, and AddAlbumControls
 * registers every ProgID with that same getter, so the forms on the calling thread can create the
 * controls.
 */
#include "AlbumControls.h"

#include <olectl.h>

#include "Albrix.h"
#include "ClassFactory.h"
#include "ControlFactory.h"
#include "ControlLibrary.h"
#include "DataList.h"
#include "DragBox.h"
#include "WebView.h"

namespace albrix {

namespace {
// The three entries differ in their flags only in that DragBox alone adds OLEMISC_SIMPLEFRAME. A
// new control needs one more entry here and nothing else.
const ControlClass kClasses[] = {
    {&CLSID_DragBox, &IID__DragBox, &DIID___DragBox, L"DragBox", L"Albrix.DragBox", L"可拖动图片框",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST | OLEMISC_SIMPLEFRAME,
     0, &CreateControl<DragBox>},
    {&CLSID_DataList, &IID__DataList, &DIID___DataList, L"DataList", L"Albrix.DataList", L"记录列表",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST,
     0, &CreateControl<DataList>},
    {&CLSID_WebView, &IID__WebView, &DIID___WebView, L"WebView", L"Albrix.WebView", L"网页视图",
     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
         OLEMISC_SETCLIENTSITEFIRST,
     0, &CreateControl<WebView>},
};
// The class count is taken from the array's size, so it follows any edit to kClasses. The type
// library version is 1.0.
const ControlLibrary kLibrary{&LIBID_Albrix, 1, 0, kClasses, sizeof kClasses / sizeof kClasses[0]};
}  // namespace

const ControlLibrary& ThisLibrary() { return kLibrary; }

HRESULT STDAPICALLTYPE GetAlbumClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return GetClassObject(ThisLibrary(), clsid, iid, object);
}

void AddAlbumControls() {
  for (const ControlClass& cls : kClasses) AddProgramControl(cls.progId, *cls.clsid, GetAlbumClassObject);
}

}  // namespace albrix
