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
#include "FrameHost.h"
#include "HtmlPage.h"
#include "PageResources.h"
#include "PageScroll.h"
#include "UniqueObject.h"
#include "WebDocument.h"
#include "WebFrame.h"
#include "WebPane.h"
#include "WebTransfer.h"

namespace albrix {

class WebView final : public DispatchControl<_WebView>, private WebPane, private FrameHost {
 public:
  WebView();

  STDMETHODIMP Navigate(BSTR url, VARIANT flags, VARIANT targetFrameName, VARIANT postData, VARIANT headers) override;
  STDMETHODIMP Navigate2(VARIANT url, VARIANT flags, VARIANT targetFrameName, VARIANT postData,
                         VARIANT headers) override;
  STDMETHODIMP get_Document(IDispatch** value) override;

 private:
  enum EventId : DISPID {
    kStatusTextChange = 102,
    kProgressChange = 108,
    kBeforeNavigate2 = 250,
    kNavigateComplete2 = 252,
    kDocumentComplete = 259,
    kNavigateError = 271
  };
  enum Note : WPARAM { kAboutReady = 10, kUnknownScheme, kRefresh };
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
  bool Take(Kept what, long long amount) override;
  void GiveBack(Kept what, long long amount) override;
  HWND NoteWindow() const override { return notes_.get(); }
  UINT ResourceMessage() const override;
  LPARAM NewResourceId() override { return ++resourceIds_; }
  bool FrameNavigating(const std::wstring& url) override { return Navigating(url); }
  void DocumentComplete(const std::wstring& url) override;
  void DocumentFailed(const std::wstring& url, long status) override;
  void FrameReplaced(const WebFrame& frame) override;
  void Repaint() override { Refresh(); }

  // Navigation: BeforeNavigate2 in the caller's call, the rest from the message loop.
  void Begin(const std::wstring& url);
  // BeforeNavigate2; false when a handler cancelled.
  bool Navigating(const std::wstring& url);
  static LRESULT CALLBACK NoteProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
  void OnNote(WPARAM note, LPARAM serial);
  void OnTransfer(WPARAM note);
  void Progress(long progress, long max);
  void Complete(const std::string& utf8, const std::wstring& finalUrl);
  void Fail(long status);
  bool Finish();
  bool Current(unsigned serial) const { return serial == serial_; }
  void ShowPage();
  void LayOutPage();
  void FitPage();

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

  HtmlPage page_;
  long long frames_ = 0;            // frame documents and pictures' pixels the pages keep
  long long pixels_ = 0;
  PageResources resources_{*this};  // the page's pictures and frames
  LPARAM resourceIds_ = 0;
  ComRef<WebDocument> document_;
  UniqueObject<HWND, CloseWindow> notes_;  // receives the transfers' and the loop's notes
  std::unique_ptr<WebTransfer> transfer_;
  unsigned serial_ = 0;      // the running navigation
  std::wstring url_;         // its URL
  std::wstring baseUrl_;     // the shown page's, after redirects: links resolve against it
  std::string aboutHtml_;    // an about: page waiting for the loop
  std::wstring refreshUrl_;  // a META refresh waiting for the loop
  long progressMax_ = 0;
  long lastProgress_ = 0;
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
