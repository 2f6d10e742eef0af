#pragma once
// One document of a view, the view's own page or a frame's: its navigation (BeforeNavigate2
// in the caller's call, the rest from the message loop), its transfer and progress, its page
// parsed and laid out in its area, its pictures and frames, its META refresh, and the document
// events of each step. The view and its frames are each one of these, adding what they show
// around it: the view its scrolling and pointer, a frame its rectangle in its parent page.
// A page keeps the bytes it came in from the view's budget while it is shown; one that cannot
// be held (no memory for it) fails like one that cannot be fetched. A heavy page is laid out
// again away from the window's thread, showing its last lines until the new ones come.
#include <windows.h>

#include <memory>
#include <string>

#include "FrameHost.h"
#include "HtmlPage.h"
#include "PageBuild.h"
#include "PageResources.h"
#include "ThreadJob.h"
#include "WebTransfer.h"

namespace albrix {

class DocumentCycle {
 public:
  // What the cycle posts to its host's note window besides its transfer's notes; kRefresh is
  // the note of its refresh's timer on that window (the timer's identifier is the navigation's).
  enum Note : WPARAM { kAboutReady = 10, kUnknownScheme, kRefresh, kLayOut, kBuilt, kLaidOut };

  // `fonts`: the view's; `kind`: how its transfers queue (a frame's wait their turn).
  DocumentCycle(FrameHost& host, std::shared_ptr<FontRoom> fonts, WebTransfer::Kind kind)
      : host_(host), fonts_(fonts), page_(std::move(fonts)), resources_(host), kind_(kind) {}
  DocumentCycle(const DocumentCycle&) = delete;
  DocumentCycle& operator=(const DocumentCycle&) = delete;

  const HtmlPage& Page() const { return page_; }
  // The shown page's URL after redirects: its links resolve against it.
  const std::wstring& BaseUrl() const { return baseUrl_; }
  // The address of the document: the shown page's after redirects, or the one that failed.
  const std::wstring& Location() const { return location_; }
  const PageResources& Resources() const { return resources_; }

  // BeforeNavigate2 now; the transfer, or the about: page, or the error, from the loop.
  void Open(const std::wstring& url);
  // A note posted to the host's note window (lParam `id`; a refresh's timer is the note
  // kRefresh): true when it was this document's or one of its pictures' and frames'.
  bool OnNote(LPARAM id, WPARAM note);
  // The document's parent page is going (or its view): transfers stop, no more events come.
  void Detach();

 protected:
  ~DocumentCycle() { Detach(); }

  // The size the page is laid out for.
  virtual SIZE Area() const = 0;
  // The shown page is about to go: what pointed into it goes first (may raise events).
  virtual void Replacing() = 0;
  // The page was laid out again or replaced: the owner shows it anew.
  virtual void Changed() = 0;

  // Lays the page out for its area, and its frames in their places; a heavy page when its
  // new layout comes (Changed is called at once and again then).
  void LayOut();
  // Lays out only when the area changed since the last layout; shows the page either way.
  void Fit();
  // Whether `serial` is still the running navigation of an attached document.
  bool Current(LPARAM serial) const { return !detached_ && serial == serial_; }
  LPARAM Serial() const { return serial_; }

  FrameHost& host_;
  std::shared_ptr<FontRoom> fonts_;  // the view's, whichever page is shown
  HtmlPage page_;
  PageResources resources_;  // the page's pictures and frames
  std::wstring baseUrl_;

 private:
  void OnTransfer(WPARAM note);
  // An about: page, made here; a fetched one, made away from the window's thread.
  void Complete(const std::string& utf8, const std::wstring& finalUrl);
  void Built();
  // A layout made away came: shown if it is still the page's, then laid out again if the
  // area or the pictures changed meanwhile.
  void LaidOut();
  // The new page is in: it is shown, then its events, pictures, frames and refresh.
  void Shown(LPARAM serial, const std::wstring& finalUrl);
  void Fail(long status);
  // Drops the old page's pictures and frames; false when a handler started another navigation.
  bool Replace(LPARAM serial);
  // Pictures that changed their boxes' sizes lay the page out once, after all that came in
  // this pass of the message loop.
  void WantLayout();
  bool Post(Note note);
  void StopRefresh();

  WebTransfer::Kind kind_;
  std::unique_ptr<WebTransfer> transfer_;
  std::unique_ptr<PageBuild> build_;
  // One at a time, with its own note identifier: the page it lays out stays while another
  // navigation runs.
  std::unique_ptr<ThreadJob<HtmlPage::LaidOut>> relayout_;
  LPARAM relayoutId_ = 0;
  std::wstring builtUrl_;           // the final URL of the page being built
  WebBudget::Share builtBytes_;     // of the page being built
  WebBudget::Share bytes_;          // of the shown page
  LPARAM serial_ = 0;        // the running navigation's identifier: its transfer's and notes' lParam
  std::wstring url_;         // the running or last navigation's
  std::wstring location_;
  std::string aboutHtml_;    // an about: page waiting for the loop
  std::wstring refreshUrl_;  // a META refresh waiting for the loop
  long lastProgress_ = 0;
  bool refreshing_ = false;  // a refresh's timer runs
  bool detached_ = false;
  bool layoutWanted_ = false;  // a kLayOut note is on its way
};

}  // namespace albrix
