#pragma once
// The window of the control About box (see frmAbout.h): the form, its two caption buttons
// and the text area, with the scrolling state.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "GdiObject.h"
#include "MemoryDC.h"
#include "frmAbout.h"

namespace albrix {

class AboutForm {
 public:
  // Shows the box modally over owner's top-level window and returns when it has closed.
  static void Show(HINSTANCE library, HWND owner);

  AboutForm(const AboutForm&) = delete;
  AboutForm& operator=(const AboutForm&) = delete;
  ~AboutForm();

 private:
  struct Picture {  // an off-screen picture of the text area's size
    GdiObject<HBITMAP> bitmap;
    std::unique_ptr<MemoryDC> dc;
  };

  explicit AboutForm(HINSTANCE library);

  template <LRESULT (AboutForm::*Handler)(HWND, UINT, WPARAM, LPARAM)>
  static LRESULT CALLBACK Route(HWND window, UINT message, WPARAM wp, LPARAM lp);
  static bool RegisterClasses(HINSTANCE library);
  static void UnregisterClasses(HINSTANCE library);

  bool Create(HWND owner);
  void RunModal();
  void CreateParts();
  void AddTip(HWND part, const wchar_t* text);

  LRESULT OnFormMessage(HWND window, UINT message, WPARAM wp, LPARAM lp);
  LRESULT OnPartMessage(HWND window, UINT message, WPARAM wp, LPARAM lp);
  void Form_Load();
  void Form_KeyDown(WPARAM key);
  void Form_Paint();
  void CloseBox();
  void lblCaptionButton_Paint(HWND button, int index);
  void lblCaptionButton_MouseDown(HWND button, int index);
  void lblCaptionButton_MouseUp(HWND button, int index, LPARAM position);
  void lblCaptionButton_Click(int index);
  void pbxDoc_Paint(HWND doc, HDC dc);
  void pbxDoc_MouseUp();
  void timScroll_Timer();
  void FirstTick();
  void Compose();
  Picture NewPicture(HDC like) const;
  int IndexOf(HWND part) const;

  HINSTANCE library_;
  HWND form_ = nullptr;
  HWND pbxDoc = nullptr;
  HWND lblCaptionButton[2] = {};
  HWND tips_ = nullptr;
  HCURSOR mouseIcon_ = nullptr;
  GdiObject<HFONT> symbolFont_;  // nullptr where the symbol font is missing
  GdiObject<HFONT> captionFont_;
  GdiObject<HFONT> docFont_;
  COLORREF buttonColour_[2];
  bool scrolling_ = false;  // timScroll enabled
  bool firstTick_ = true;   // timScroll.Tag = "1"

  // State of the scrolling text.
  std::vector<std::string> lines_;
  std::size_t lineIndex_ = 0;
  int lineHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  RECT lineRect_{};
  RECT scrollRect_{};
  RECT clearRect_{};
  Picture gradient_;
  Picture text_;
  Picture image_;  // pbxDoc's persistent image
  HGDIOBJ previousFont_ = nullptr;
};

}  // namespace albrix
