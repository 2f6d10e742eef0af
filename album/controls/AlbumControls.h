#pragma once
// The album's own controls ("Albrix.DragBox", "Albrix.DataList", "Albrix.WebView"), compiled into
// the program: their class objects, and their registration with the window runtime of the
// calling thread.
#include <unknwn.h>

namespace albrix {

HRESULT STDAPICALLTYPE GetAlbumClassObject(REFCLSID clsid, REFIID iid, void** object);

// Lets this thread's forms create the album's controls by their ProgIDs.
void AddAlbumControls();

}  // namespace albrix
