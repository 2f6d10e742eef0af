// The hostile-input test over every control class of every control library beside this
// program, each created from its file as a program creates it.
#include "HostileInputTest.h"
#include "LibraryClasses.h"

namespace albrix::test {
namespace {

INSTANTIATE_TEST_SUITE_P(Libraries, HostileInputTest, ::testing::ValuesIn(ControlClasses()), HostileClassName);

}  // namespace
}  // namespace albrix::test
