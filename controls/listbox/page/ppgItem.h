#pragma once
// The item-list property page of the list box and the combo box: one box holds the item
// texts, one line per item, the other the items' 32-bit values, line for line. The page
// reads and writes the first selected control through its members, called by name, so one
// page serves both controls.
#include <windows.h>

#include <optional>
#include <string>

#include "PropertyPage.h"

namespace albrix {

class ppgItem final : public PropertyPage {
 public:
  // The page's font (and so its texts) takes `charset`.
  explicit ppgItem(BYTE charset = SystemCharset());

 protected:
  std::wstring Title() const override;
  SIZE PixelSize() const override;
  void Initialize() override;
  void SelectionChanged() override;
  HRESULT ApplyChanges() override;
  bool TranslateKey(const MSG& message) override;
  void Command(HWND control, WORD id, WORD code) override;

 private:
  static LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR page);
  // The text a string of the traditional Chinese table gives, or `fallback`.
  std::wstring Text(UINT id, const wchar_t* fallback) const;
  // A character typed into box `index`; true when the page cancels it.
  bool KeyPress(int index, wchar_t c);
  void NewLine(HWND box) const;
  void ShowRangeMessage() const;
  bool IsBox(HWND window) const { return window && (window == txtItem_[0] || window == txtItem_[1]); }

  HWND label1_[2] = {};
  HWND txtItem_[2] = {};
};

// Line `line` of a multi-line box; empty for a line the box does not have.
std::wstring GetLineText(HWND box, long line);

}  // namespace albrix
