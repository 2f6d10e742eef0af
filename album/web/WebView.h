#pragma once
// The album's HTML view: shows "about:" pages and pages fetched over http(s), with the
// browser members and events its windows use (Navigate, Navigate2, Document and its body,
// StatusTextChange, BeforeNavigate2, ProgressChange, NavigateComplete2, DocumentComplete,
// NavigateError), raised for the documents of its frames as well. It draws no scroll bars:
// hosts set scrollTop, and hear from the document's onscroll when the user scrolled the page
// by the wheel or, with the focus in the view, by the keys.
#include <memory>
#include <string>

#include "Albrix.h"
#include "ComRef.h"
#include "DispatchControl.h"
#include "DocumentCycle.h"
#include "FrameHost.h"
#include "PageScroll.h"
#include "UniqueObject.h"
#include "WebDocument.h"
#include "WebFrame.h"
#include "WebPane.h"

namespace albrix {

class WebView final : public DispatchControl<_WebView>, private WebPane, private FrameHost, private DocumentCycle {
 public:
  WebView();

  STDMETHODIMP Navigate(BSTR url, VARIANT flags, VARIANT targetFrameName, VARIANT postData, VARIANT headers) override;
  STDMETHODIMP Navigate2(VARIANT url, VARIANT flags, VARIANT targetFrameName, VARIANT postData,
                         VARIANT headers) override;
  STDMETHODIMP get_Document(IDispatch** value) override;
  STDMETHODIMP get_LocationURL(BSTR* value) override;

 private:
  enum EventId : DISPID {
    kStatusTextChange = 102,
    kProgressChange = 108,
    kBeforeNavigate2 = 250,
    kNavigateComplete2 = 252,
    kDocumentComplete = 259,
    kNavigateError = 271
  };
  struct CloseWindow {
    void operator()(HWND window) const { DestroyWindow(window); }
  };

  // UserControl
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& bounds) override;
  void Resize() override;
  void Terminate() override;

  // WebPane
  std::wstring BodyHtml() const override { return page_.BodyHtml(); }
  void SetBodyHtml(const std::wstring& html) override;
  long ClientHeight() const override { return PixelSize().cy; }
  long ScrollHeight() const override { return page_.Height(); }
  long ScrollTop() const override { return scrollTop_; }
  void SetScrollTop(long top) override;

  // FrameHost
  const std::shared_ptr<WebBudget>& Budget() const override { return budget_; }
  const std::shared_ptr<FontRoom>& Fonts() const override { return fonts_; }
  HWND NoteWindow() const override { return notes_.get(); }
  UINT ResourceMessage() const override;
  LPARAM NewResourceId() override { return ++resourceIds_; }
  bool Navigating(const std::wstring& url) override;
  void Progress(long progress, long max) override;
  void DocumentComplete(const std::wstring& url) override;
  void DocumentFailed(const std::wstring& url, long status) override;
  void FrameReplaced(const WebFrame& frame) override;
  void Repaint() override { Refresh(); }

  // DocumentCycle: the page fills the view's client area; it scrolls.
  SIZE Area() const override { return PixelSize(); }
  void Replacing() override;
  void Changed() override;
  // The pressed and the hovered link go (StatusTextChange when one was hovered).
  void ForgetPointer();

  static LRESULT CALLBACK NoteProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
  bool Finish();

  // The user. A point of the view lies in the page or in the innermost frame there.
  struct Spot {
    std::shared_ptr<WebFrame> frame;  // null: the page itself
    POINT at;                         // in that document's page
  };
  Spot SpotAt(POINT page) const;
  const HtmlNode* LinkAt(const Spot& spot) const;
  void Follow(const HtmlNode& link, const std::shared_ptr<WebFrame>& frame);
  void OnButtonDown(UINT message, LPARAM position);
  void OnMouseMove(WPARAM keys, LPARAM position);
  void OnLeftButtonUp(LPARAM position);
  void OnRightButtonUp(LPARAM position);
  void OnContextMenu(LPARAM position);
  void SetHovered(const HtmlNode* link, const std::shared_ptr<WebFrame>& frame = nullptr);
  std::wstring LinkUrl(const HtmlNode& link, const WebFrame* frame) const;
  POINT PagePoint(LPARAM position) const;
  void Copy();
  // The page to this offset by the user's hand: the document tells its sinks when it moved.
  void UserScroll(long top);

  std::shared_ptr<WebBudget> budget_ = std::make_shared<WebBudget>();
  LPARAM resourceIds_ = 0;
  ComRef<WebDocument> document_;
  UniqueObject<HWND, CloseWindow> notes_;  // receives the transfers' and the loop's notes
  long progressMax_ = 0;
  long scrollTop_ = 0;
  PageScroll wheel_;
  const HtmlNode* hovered_ = nullptr;
  std::shared_ptr<WebFrame> hoveredFrame_;  // the frame of the hovered link
  const HtmlNode* pressedLink_ = nullptr;
  std::shared_ptr<WebFrame> pressedFrame_;
  POINT pressedAt_{};
  TextPlace anchor_;
  bool leftDown_ = false;
  bool selecting_ = false;
  bool selectRefused_ = false;
  bool trackingLeave_ = false;
};

}  // namespace albrix
