#pragma once
// The online pages: the maker's price or news index in the left pane; a link clicked there
// opens in the right pane. Each pane scrolls by its own scroll bar, and by the wheel over it
// or the keys in it, its bar following; the bottom bar shows the loading progress.
#include <oaidl.h>

#include <string>

#include "ComRef.h"
#include "DisabledDocument.h"
#include "DocumentEvents.h"
#include "Form.h"
#include "PaneWheel.h"

namespace albrix {

class ControlPart;

class frmOnline : public Form {
 public:
  frmOnline();

  // Which index to show, set before the window loads: "infomation" the news, anything else the
  // prices.
  void SetShowName(const std::wstring& name) { showName_ = name; }

 protected:
  void OnLoad() override;
  void OnResize() override;
  void OnUnload() override;

 private:
  void webSite_BeforeNavigate2(int index, PartEvent& e);
  void webSite_ProgressChange(long progress, long progressMax);
  void webSite_DocumentComplete(int index);
  void webSite_GotFocus(int index);
  void webSite_NavigateComplete2(int index);
  void webSite_NavigateError(int index, const std::wstring& url);
  void vsbWeb_Change(int index);
  // The pane's bar as its page stands: on while the page is taller than the pane, its range
  // the overflow and its value the page's offset.
  void FitBar(int index);
  bool PaneEvent(int index, DISPID id);
  void pbxFrame_Resize(int index);
  void pbxFrame_Paint(int index);
  void pbxStateBar_Resize();
  ControlPart& webSite(int index) const;
  ControlPart& vsbWeb(int index) const;
  ControlPart& proLoadPro() const;
  void ClearProgress();

  std::wstring showName_;
  std::wstring statusText_;  // the last status text of either pane
  ComRef<IDispatch> documents_[2];
  ComRef<IDispatch> bodies_[2];
  DisabledDocument objHTMLDisabled_;
  DocumentEvents paneEvents_[2]{DocumentEvents([this](DISPID id) { return PaneEvent(0, id); }),
                                DocumentEvents([this](DISPID id) { return PaneEvent(1, id); })};
  PaneWheel wheel_;
  bool loadFinished_ = false;  // a progress report of -1 came; the next 0 clears the bar
};

}  // namespace albrix
