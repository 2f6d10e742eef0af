// Registration of the option button and check box libraries with regsvr32, creation by
// ProgID and from the registered file; the pictures the libraries carry. Registering
// changes the prefix's registry, so these tests hold the registry lock and unregister what
// they registered.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "Registered.h"
#include "ToggleCases.h"

namespace albrix::test {
namespace {

using ToggleRegistrationTest = ::testing::TestWithParam<ToggleCase>;

TEST_P(ToggleRegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  OleApartment ole;
  const ToggleCase& c = GetParam();
  ExpectRegistrationRoundTrip({c.file, c.progId, c.clsid, c.libid, 1, 1, 0x409}, [&](IDispatch* control) {
    Variant value;
    EXPECT_EQ(S_OK, Get(control, c.ids.showFocusRect, value).hr);
    EXPECT_EQ(VARIANT_TRUE, value.boolVal);
  });
}

TEST_P(ToggleRegistrationTest, LibraryCarriesItsDefaultSkinAndToolboxPicture) {
  const SIZE skin = BitmapResourceSize(GetParam().file, 101), toolbox = BitmapResourceSize(GetParam().file, 30000);
  EXPECT_EQ(13 * GetParam().cells, skin.cx);  // 104 x 13 and 156 x 13
  EXPECT_EQ(13, skin.cy);
  EXPECT_EQ(16, toolbox.cx);
  EXPECT_EQ(15, toolbox.cy);
}

INSTANTIATE_TEST_SUITE_P(Controls, ToggleRegistrationTest, ::testing::Values(kOption, kCheck), CaseName);

}  // namespace
}  // namespace albrix::test
