#pragma once
// Every control class of every control library beside this program, each to be created from
// its library file as a program creates it.
#include <vector>

#include "HostileInputTest.h"

namespace albrix::test {

std::vector<HostileClass> LibraryClasses();

}  // namespace albrix::test
