// The hostile-input test over the album's own control classes (DragBox, DataList,
// WebView), compiled into this program as into the album, with the album's type library
// in its resources.
#include <string>
#include <vector>

#include "AlbumControls.h"
#include "ControlLibrary.h"
#include "HostileInputTest.h"
#include "Module.h"

namespace albrix::test {
namespace {

// What DllCanUnloadNow is for a control library: no object or lock of the program's
// controls is left.
HRESULT STDAPICALLTYPE AlbumControlsUnused() { return Module::InUse() ? S_FALSE : S_OK; }

std::vector<HostileClass> AlbumClasses() {
  std::vector<HostileClass> classes;
  const ControlLibrary& library = ThisLibrary();
  for (std::size_t i = 0; i < library.count; ++i) {
    const std::wstring name = std::wstring(L"Albrix_") + library.classes[i].name;
    classes.push_back(
        {std::string(name.begin(), name.end()), *library.classes[i].clsid, L"", GetAlbumClassObject, AlbumControlsUnused});
  }
  return classes;
}

INSTANTIATE_TEST_SUITE_P(AlbumControls, HostileInputTest, ::testing::ValuesIn(AlbumClasses()), HostileClassName);

}  // namespace
}  // namespace albrix::test
