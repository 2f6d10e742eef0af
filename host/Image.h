#pragma once
// An image: a picture shown at its own size (or stretched to the part with Stretch), on
// what lies beneath it.
#include <ocidl.h>

#include "ComRef.h"
#include "IntrinsicPart.h"

namespace albrix {

class Image : public IntrinsicPart {
 public:
  Image(PartHost& host, const DesignPart& design, Part* container);
  void SetPicture(IPicture* picture);
  IPicture* Picture() const { return picture_.get(); }

 protected:
  const wchar_t* WindowClass() const override { return L"AlbrixImage"; }
  void Paint(HDC dc) override;

 private:
  ComRef<IPicture> picture_;
  bool stretch_;
};

}  // namespace albrix
