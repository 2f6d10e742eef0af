// Albrix: the stamp-catalogue album.
#include <ole2.h>
#include <windows.h>

#include "AlbumControls.h"
#include "MessageLoop.h"
#include "StartFailure.h"
#include "frmMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Without OLE no window can be made, so the program exits with 1.
  if (FAILED(OleInitialize(nullptr))) return 1;
  albrix::AddAlbumControls();
  int code;
  {
    // Kept in its own scope so the window is destroyed before OLE is shut down.
    albrix::frmMain main;
    main.Show();
    if (main.Loaded()) {
      code = albrix::RunMessageLoop();
    } else {
      albrix::ReportNoMainWindow(main.CreateError());
      // Exits with 2 when the main window failed to load.
      code = 2;
    }
  }
  OleUninitialize();
  return code;
}
