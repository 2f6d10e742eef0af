#pragma once
// A frame: a container window for other parts, on its BackColor, with no border
// (BorderStyle 0) or an etched group box whose top edge runs through the middle of its
// caption (BorderStyle 1). Disabled, its window and its caption are grey; the parts it
// holds are its child windows.
#include <string>

#include "IntrinsicPart.h"

namespace albrix {

class Frame : public IntrinsicPart {
 public:
  Frame(PartHost& host, const DesignPart& design, Part* container);

  HWND ContainerWindow() const override { return Window(); }
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);
  int BorderStyle() const { return borderStyle_; }
  void SetEnabled(bool enabled) override;

 protected:
  const wchar_t* WindowClass() const override { return L"AlbrixFrame"; }
  DWORD ExtraStyle() const override { return WS_CLIPCHILDREN; }
  void Paint(HDC dc) override;

 private:
  std::wstring caption_;
  int borderStyle_;
};

}  // namespace albrix
