// Registration of the list box library with regsvr32 and creation by ProgID; the pictures
// the library carries. Registering changes the prefix's registry, so this test holds the
// registry lock and unregisters what it registered.
#include <windows.h>

#include <gtest/gtest.h>

#include "ComRef.h"
#include "ListBoxTesting.h"
#include "Registered.h"

namespace albrix::test {
namespace {

TEST(ListBoxRegistrationTest, RegistersCreatesByProgIdAndUnregisters) {
  OleApartment ole;
  ExpectRegistrationRoundTrip(
      {L"VelmoListBox.ocx", L"VelmoListBox.vmListBox", &CLSID_vmListBox, &LIBID_VelmoListBox, 1, 2, 0x409},
      [](IDispatch* control) {
        Variant value;
        EXPECT_EQ(S_OK, Get(control, kListCount, value).hr);
        EXPECT_EQ(0, value.lVal);
      });
}

TEST(ListBoxRegistrationTest, LibraryCarriesItsDefaultSkinsAndToolboxPicture) {
  const struct {
    int id;
    SIZE size;
  } pictures[] = {{101, {64, 68}}, {102, {156, 13}}, {30000, {16, 15}}};
  for (auto& picture : pictures) {
    const SIZE size = BitmapResourceSize(L"VelmoListBox.ocx", picture.id);
    EXPECT_EQ(picture.size.cx, size.cx) << picture.id;
    EXPECT_EQ(picture.size.cy, size.cy) << picture.id;
  }
}

}  // namespace
}  // namespace albrix::test
