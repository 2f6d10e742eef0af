// Registration of the combo box library with regsvr32 and creation by ProgID; the pictures
// the library carries. Registering changes the prefix's registry, so this test holds the
// registry lock and unregisters what it registered.
#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "ComRef.h"
#include "ComboBoxTesting.h"
#include "Registered.h"

namespace albrix::test {
namespace {

TEST(ComboBoxRegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  OleApartment ole;
  ExpectRegistrationRoundTrip(
      {L"VelmoComboBox.ocx", L"VelmoComboBox.vmComboBox", &CLSID_vmComboBox, &LIBID_VelmoComboBox, 1, 1, 0x409},
      [](IDispatch* control) {
        Variant value;
        EXPECT_EQ(S_OK, Get(control, kListIndex, value).hr);
        EXPECT_EQ(-1, value.lVal);
      });
}

TEST(ComboBoxRegistrationTest, LibraryCarriesItsDefaultSkinsAndToolboxPicture) {
  const std::pair<int, SIZE> pictures[] = {{101, {102, 18}}, {102, {64, 68}}, {30000, {16, 15}}};
  for (const auto& picture : pictures) {
    const SIZE size = BitmapResourceSize(L"VelmoComboBox.ocx", picture.first);
    EXPECT_EQ(picture.second.cx, size.cx) << picture.first;
    EXPECT_EQ(picture.second.cy, size.cy) << picture.first;
  }
}

}  // namespace
}  // namespace albrix::test
