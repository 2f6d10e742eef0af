// Registration of the scroll-bar libraries with regsvr32 and creation by ProgID; the
// pictures the libraries carry. Registering changes the prefix's registry, so these tests
// hold the registry lock and unregister what they registered.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "Registered.h"
#include "ScrollBarCases.h"

namespace albrix::test {
namespace {

using ScrollBarRegistrationTest = ::testing::TestWithParam<BarCase>;

TEST_P(ScrollBarRegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  OleApartment ole;
  const BarCase& bar = GetParam();
  ExpectRegistrationRoundTrip({bar.file, bar.progId, bar.clsid, bar.libid, 1, 1, 0x409}, [](IDispatch* control) {
    Variant value;
    EXPECT_EQ(S_OK, Get(control, kMax, value).hr);
    EXPECT_EQ(100, value.lVal);
  });
}

TEST_P(ScrollBarRegistrationTest, LibraryCarriesItsDefaultSkinAndToolboxPicture) {
  const SIZE skin = BitmapResourceSize(GetParam().file, 101), toolbox = BitmapResourceSize(GetParam().file, 30000);
  EXPECT_EQ(GetParam().skin.cx, skin.cx);
  EXPECT_EQ(GetParam().skin.cy, skin.cy);
  EXPECT_EQ(16, toolbox.cx);
  EXPECT_EQ(15, toolbox.cy);
}

INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarRegistrationTest, ::testing::Values(kVSBar, kHSBar), CaseName);

}  // namespace
}  // namespace albrix::test
