#pragma once
// The album's About box: the program version in large type, the full program version, the
// installed data version from "info.dat" and the legal notice of the version block.
#include <string>

#include "Form.h"

namespace albrix {

class frmAbout : public Form {
 public:
  // `profile`: the "info.dat" to read the data version from.
  explicit frmAbout(std::wstring profile);
  frmAbout();

 protected:
  void OnLoad() override;

 private:
  std::wstring profile_;
};

}  // namespace albrix
