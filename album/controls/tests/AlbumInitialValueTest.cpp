// The album's own controls, created through their class objects and never initialised (no
// container, no InitNew, no Load): each member with an initial value reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlbumControls.h"
#include "ComRef.h"
#include "ControlLibrary.h"
#include "InitialValues.h"
#include "OleApartment.h"

namespace albrix::test {
namespace {

// One test row: a class name as listed in `ThisLibrary()` and the members it must read with their
// initial values.
struct ClassInitials {
  const wchar_t* name;
  std::vector<Initial> initials;
};

// Lets gtest print a row by its name; each `wchar_t` is cut to a `char`, so only ASCII names print
// as written.
void PrintTo(const ClassInitials& row, std::ostream* out) { *out << std::string(row.name, row.name + wcslen(row.name)); }

class AlbumInitialValueTest : public ::testing::TestWithParam<ClassInitials> {
 protected:
  // A fixture member outlives the test body, so `factory` and `object` are released before it is
  // destroyed.
  OleApartment ole;
};

TEST_P(AlbumInitialValueTest, EveryMemberReadsItsInitialValueBeforeInitNewOrLoad) {
  // Linear search by name: with duplicates the last match wins, and with none `ASSERT_TRUE` ends
  // the test.
  const ControlClass* cls = nullptr;
  for (std::size_t i = 0; i < ThisLibrary().count; ++i)
    if (std::wstring(ThisLibrary().classes[i].name) == GetParam().name) cls = &ThisLibrary().classes[i];
  ASSERT_TRUE(cls);
  ComRef<IClassFactory> factory;
  ASSERT_EQ(S_OK, GetAlbumClassObject(*cls->clsid, IID_IClassFactory, factory.put_void()));
  ComRef<IDispatch> object;
  // No outer object and no `IPersistStreamInit` or property-bag call, so every value read is
  // whatever the constructor left.
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDispatch, object.put_void()));
  for (const Initial& initial : GetParam().initials) ExpectReads(object.get(), initial);
}

// `DragBox`'s drag bounds all start at 0, and its `Font` and both icons must give objects.
INSTANTIATE_TEST_SUITE_P(
    AlbumControls, AlbumInitialValueTest,
    ::testing::Values(ClassInitials{L"DataList",
                                    {{L"BackColor", Color(0)},
                                     {L"ForeColor", Color(0)},
                                     {L"LineColor", Color(0)},
                                     {L"UseGridColor", Flag(false)},
                                     {L"BackBitmap", kObject},
                                     {L"Skin", kObject},
                                     {L"Font", kObject},
                                     {L"Selected", Number(-1)},
                                     {L"ShowHeader", Flag(true)}}},
                      ClassInitials{L"DragBox",
                                    {{L"MinX", Number(0)},
                                     {L"MinY", Number(0)},
                                     {L"MaxX", Number(0)},
                                     {L"MaxY", Number(0)},
                                     {L"MoveIcon", kObject},
                                     {L"MouseIcon", kObject},
                                     {L"Font", kObject}}}),
    [](const ::testing::TestParamInfo<ClassInitials>& info) {
      // The class name becomes the test-name suffix, as in
      // `.../EveryMemberReadsItsInitialValueBeforeInitNewOrLoad/DragBox`, so names must be
      // letters, digits or underscores.
      return std::string(info.param.name, info.param.name + wcslen(info.param.name));
    });

}  // namespace
}  // namespace albrix::test
