#pragma once
// The calling thread in a single-threaded apartment with OLE for one scope (in-place
// activation needs OLE, not only COM).
#include <ole2.h>

namespace albrix::test {

class OleApartment {
 public:
  OleApartment() : hr_(OleInitialize(nullptr)) {}
  OleApartment(const OleApartment&) = delete;
  OleApartment& operator=(const OleApartment&) = delete;
  ~OleApartment() {
    if (SUCCEEDED(hr_)) OleUninitialize();
  }

 private:
  HRESULT hr_;
};

}  // namespace albrix::test
