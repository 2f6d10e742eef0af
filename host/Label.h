#pragma once
// A label: text drawn in the part's font and ForeColor, word-wrapped, aligned left (0),
// right (1) or centred (2), on its BackColor (BackStyle 1) or transparent (BackStyle 0).
#include <string>

#include "IntrinsicPart.h"

namespace albrix {

class Label : public IntrinsicPart {
 public:
  Label(PartHost& host, const DesignPart& design, Part* container);
  void Create() override;
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);

 protected:
  const wchar_t* WindowClass() const override { return L"AlbrixLabel"; }
  void Paint(HDC dc) override;

 private:
  std::wstring caption_;
  int alignment_;
  bool opaque_;
};

}  // namespace albrix
