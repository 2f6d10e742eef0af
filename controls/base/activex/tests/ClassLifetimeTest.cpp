// Every class of every control library beside this program, created from its file and
// released without any other call: the library may be unloaded again and keeps no GDI
// object, whatever the class and in whatever order objects of several libraries go.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ComRef.h"
#include "ControlLibraryFile.h"
#include "GuiObjectCount.h"
#include "LibraryClasses.h"
#include "OleApartment.h"

namespace albrix::test {
namespace {

using CanUnloadNowFunction = HRESULT STDAPICALLTYPE();

class ClassLifetimeTest : public ::testing::TestWithParam<LibraryClass> {
 protected:
  OleApartment ole;
};

void CreateAndRelease(const ControlLibraryFile& library, REFCLSID clsid) {
  ComRef<IUnknown> object = library.Create(clsid);
  ASSERT_TRUE(object) << "the class object creates no object";
  EXPECT_EQ(0u, object.detach()->Release()) << "a reference is left after release";
}

TEST_P(ClassLifetimeTest, CreatedAndReleasedLeavesTheLibraryFreeToUnloadAndNoGdiObject) {
  ControlLibraryFile library(GetParam().file.c_str());
  ASSERT_TRUE(library.Module());
  auto* canUnloadNow = library.Export<CanUnloadNowFunction>("DllCanUnloadNow");
  ASSERT_TRUE(canUnloadNow);
  // What the platform makes on first use stays: only the rounds after the first can tell.
  CreateAndRelease(library, GetParam().clsid);
  EXPECT_EQ(S_OK, canUnloadNow()) << "objects of the library are still alive";
  const GuiObjectCount before = GuiObjectCount::Now();
  for (int round = 0; round < 100 && !HasFailure(); ++round) CreateAndRelease(library, GetParam().clsid);
  EXPECT_EQ(before.gdi, GuiObjectCount::Now().gdi) << "GDI objects left after 100 rounds";
  EXPECT_EQ(S_OK, canUnloadNow()) << "objects of the library are still alive";
}

INSTANTIATE_TEST_SUITE_P(Libraries, ClassLifetimeTest, ::testing::ValuesIn(LibraryClasses()),
                         [](const ::testing::TestParamInfo<LibraryClass>& info) { return TestName(info.param); });

// One object of every class of every library at once, released first to last and then last
// to first: each library may be unloaded after either.
TEST(EveryClassTogether, ReleasedInEitherOrderLeavesEveryLibraryFreeToUnload) {
  OleApartment ole;
  const std::vector<LibraryClass> classes = LibraryClasses();
  ASSERT_FALSE(classes.empty());
  std::vector<std::unique_ptr<ControlLibraryFile>> libraries;
  std::vector<const ControlLibraryFile*> libraryOf;  // class by class; a library's classes are listed together
  for (const LibraryClass& cls : classes) {
    if (libraries.empty() || libraries.back()->Module() != GetModuleHandleW(cls.file.c_str()))
      libraries.push_back(std::make_unique<ControlLibraryFile>(cls.file.c_str()));
    libraryOf.push_back(libraries.back().get());
  }
  for (bool reversed : {false, true}) {
    std::vector<ComRef<IUnknown>> objects;
    for (std::size_t i = 0; i < classes.size(); ++i) {
      objects.push_back(libraryOf[i]->Create(classes[i].clsid));
      EXPECT_TRUE(objects.back()) << TestName(classes[i]);
    }
    if (reversed) std::reverse(objects.begin(), objects.end());
    for (ComRef<IUnknown>& object : objects) object.reset();
    for (const auto& library : libraries)
      EXPECT_EQ(S_OK, library->Export<CanUnloadNowFunction>("DllCanUnloadNow")())
          << "released " << (reversed ? "last to first" : "first to last");
  }
}

}  // namespace
}  // namespace albrix::test
