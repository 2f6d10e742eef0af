// The hostile-input test over every control class of every control library beside this
// program, each created from its file as a program creates it.
#include <vector>

#include "HostileInputTest.h"
#include "LibraryClasses.h"

namespace albrix::test {
namespace {

std::vector<HostileClass> ControlClasses() {
  std::vector<HostileClass> classes;
  // Control classes only: a library may describe other classes (a property page) too.
  for (const LibraryClass& cls : LibraryClasses())
    if (cls.control) classes.push_back({TestName(cls), cls.clsid, cls.file});
  return classes;
}

INSTANTIATE_TEST_SUITE_P(Libraries, HostileInputTest, ::testing::ValuesIn(ControlClasses()), HostileClassName);

}  // namespace
}  // namespace albrix::test
