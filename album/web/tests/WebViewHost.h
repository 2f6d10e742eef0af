/*
 * Gives the view tests dispatch helpers that pack, unpack and convert VARIANTs, and a fixture that
 * builds a form with two views at fixed places. SetUp handlers append one text line per event to
 * events_. The wait and query helpers read those lines back to tell when a navigation has ended.
 * Pages are served by writing files into the folder of a local HTTP server whose port is read from
 * a file. TearDown deletes those files again.
 */
#pragma once
// Two HTML views on a form of the window runtime, driven through dispatch by member
// identifier and through window messages, with every event they raise written down.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Albrix.h"
#include "AlbumControls.h"
#include "ControlPart.h"
#include "DesignData.h"
#include "Form.h"
#include "support/Files.h"
#include "support/MessagePump.h"

namespace albrix::test {

// These identifiers are invoked on the view object; kDocument returns the document that kBody is
// read from.
constexpr DISPID kNavigate = 104, kNavigate2 = 500, kDocument = 203, kLocationUrl = 211;
// kBody is read from the document and the other four from its body, so kBody and kInnerHtml share
// the value 1 without clashing.
constexpr DISPID kInnerHtml = 1, kClientHeight = 2, kScrollHeight = 3, kScrollTop = 4, kBody = 1;

// A by-reference VARIANT holding a VARIANT is followed once before conversion; anything that
// cannot become a BSTR yields "?".
inline std::wstring Str(const VARIANT& v) {
  const VARIANT* p = (V_VT(&v) & VT_BYREF) && (V_VT(&v) & VT_TYPEMASK) == VT_VARIANT ? V_VARIANTREF(&v) : &v;
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(p), 0, VT_BSTR))) return L"?";
  std::wstring out(V_BSTR(&text), SysStringLen(V_BSTR(&text)));
  VariantClear(&text);
  return out;
}

// Invoke expects arguments last to first, hence the reversal; a property put must also name its
// one value DISPID_PROPERTYPUT.
inline HRESULT Call(IDispatch* object, DISPID id, WORD how, std::vector<VARIANT> args, VARIANT* result = nullptr) {
  std::reverse(args.begin(), args.end());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{args.data(), how == DISPATCH_PROPERTYPUT ? &named : nullptr, UINT(args.size()),
                    how == DISPATCH_PROPERTYPUT ? 1u : 0u};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, how, &params, result, nullptr, nullptr);
}

inline VARIANT Bstr(const std::wstring& s) {
  VARIANT v;
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocStringLen(s.data(), UINT(s.size()));
  return v;
}

inline VARIANT Long(long n) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = n;
  return v;
}

// Anything but an object in the result, including a failed call, gives an empty reference.
inline ComRef<IDispatch> Object(IDispatch* from, DISPID id) {
  VARIANT v;
  VariantInit(&v);
  Call(from, id, DISPATCH_PROPERTYGET, {}, &v);
  ComRef<IDispatch> out(V_VT(&v) == VT_DISPATCH ? V_DISPATCH(&v) : nullptr);
  VariantClear(&v);
  return out;
}

// Returns -12345 when either the get or the conversion to a 32-bit integer fails, so a missing
// value shows up in an assertion.
inline long GetLong(IDispatch* from, DISPID id) {
  VARIANT v;
  VariantInit(&v);
  if (FAILED(Call(from, id, DISPATCH_PROPERTYGET, {}, &v)) || FAILED(VariantChangeType(&v, &v, 0, VT_I4)))
    return -12345;
  return V_I4(&v);
}

inline std::wstring GetText(IDispatch* from, DISPID id) {
  VARIANT v;
  VariantInit(&v);
  Call(from, id, DISPATCH_PROPERTYGET, {}, &v);
  std::wstring out = Str(v);
  VariantClear(&v);
  return out;
}

// The page template of the knowledge window.
inline std::wstring Template() {
  return L"about:<html><head><style>A{ COLOR: #000000; TEXT-DECORATION: none } A:Hover{ COLOR: #FF0000 } "
         L"BODY{ border:0px; overflow:hidden; FONT-FAMILY: 宋体; FONT-SIZE: 12px; line-height: 120%; }</style>"
         L"</head><body leftmargin=0 topmargin=0></body></html>";
}

// Makes the Form constructor and On usable from the tests.
class HostForm : public Form {
 public:
  using Form::Form;
  using Form::On;
};

class WebViewHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // OLE must be up before the album controls are added and the views created.
    OleInitialize(nullptr);
    AddAlbumControls();
    form_ = std::make_unique<HostForm>(
        DesignData::Parse(L"Form frmTest\nClientWidth = 900\nClientHeight = 400\n"
                          L"Part webA Albrix.WebView\nLeft = 10\nTop = 10\nWidth = 400\nHeight = 300\n"
                          L"Part webB Albrix.WebView\nLeft = 450\nTop = 10\nWidth = 400\nHeight = 300\n"));
    // Six event names on each of the two views give twelve handlers, all feeding Record.
    for (const wchar_t* part : {L"webA", L"webB"})
      for (const wchar_t* event : {L"StatusTextChange", L"ProgressChange", L"BeforeNavigate2", L"NavigateComplete2",
                                   L"DocumentComplete", L"NavigateError"})
        form_->On(part, event, [this, part](PartEvent& e) { Record(part, e); });
    form_->Show();
    ASSERT_TRUE(View(L"webA").Present());
    // The port file's bytes are widened one by one into the server's base URL, which ends in a
    // slash.
    const std::string port = ReadBytes(ExeFolder() + L"test-http\\port");
    server_ = L"http://127.0.0.1:" + std::wstring(port.begin(), port.end()) + L"/";
  }
  void TearDown() override {
    // The form goes before OleUninitialize so its views are released while OLE is still up.
    form_.reset();
    for (const auto& name : served_) DeleteFileW((ExeFolder() + L"test-http\\files\\" + name).c_str());
    OleUninitialize();
  }

  ControlPart& View(const wchar_t* name) { return form_->Get<ControlPart>(name); }
  IDispatch* A() { return View(L"webA").Object(); }
  IDispatch* B() { return View(L"webB").Object(); }
  HWND WindowA() { return View(L"webA").Window(); }
  ComRef<IDispatch> Body(IDispatch* view) { return Object(Object(view, kDocument).get(), kBody); }

  void Navigate(IDispatch* view, const std::wstring& url) {
    ASSERT_EQ(S_OK, Call(view, kNavigate, DISPATCH_METHOD, {Bstr(url)}));
  }
  // Pumps messages until `done` holds; a navigation that never ends fails the test.
  void PumpUntil(const std::function<bool()>& done) { test::PumpUntil(done, "the view did not finish"); }
  // Until a view's navigation ended (its last report, ProgressChange 0 0).
  void PumpUntilDone(const wchar_t* view, std::size_t count = 1) {
    // The count is cumulative over the whole test, so callers pass a total such as before + 1, not
    // the number of new ends.
    PumpUntil([&] {
      std::size_t n = 0;
      for (const auto& e : events_)
        if (e == std::wstring(view) + L" ProgressChange 0 0") ++n;
      return n >= count;
    });
  }
  void NavigateAndWait(IDispatch* view, const wchar_t* name, const std::wstring& url) {
    const std::size_t before = Ends(name);
    Navigate(view, url);
    PumpUntilDone(name, before + 1);
  }
  std::size_t Ends(const wchar_t* view) const {
    std::size_t n = 0;
    for (const auto& e : events_)
      if (e == std::wstring(view) + L" ProgressChange 0 0") ++n;
    return n;
  }

  // Serves the bytes under a name of this test's own; returns its URL.
  std::wstring Serve(const std::string& bytes, const std::string& suffix = ".htm") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The first file a test named T serves is "web-T0.htm"; a '/' in a parameterised test's name
    // becomes '_' so the name stays one file.
    std::string name = std::string("web-") + info->name() + std::to_string(served_.size()) + suffix;
    for (char& c : name)
      if (c == '/') c = '_';
    served_.emplace_back(name.begin(), name.end());
    EXPECT_TRUE(WriteBytes(ExeFolder() + L"test-http\\files\\" + served_.back(), bytes));
    return server_ + served_.back();
  }

  // Events with their arguments; the in-between progress reports (0 < k <= max) are checked
  // and kept as one "ProgressChange +" per run of them.
  std::vector<std::wstring> Events(const wchar_t* view) const {
    std::vector<std::wstring> out;
    const std::wstring prefix = std::wstring(view) + L" ";
    for (const auto& e : events_) {
      if (e.compare(0, prefix.size(), prefix) != 0) continue;
      std::wstring rest = e.substr(prefix.size());
      // A report that fails to parse leaves k at 0 and is kept word for word, like the final "0
      // 0"; k of -1 loses its maximum.
      if (rest.compare(0, 15, L"ProgressChange ") == 0) {
        long k = 0, max = 0;
        swscanf(rest.c_str() + 15, L"%ld %ld", &k, &max);
        if (k > 0) {
          EXPECT_LE(k, max) << "a progress report beyond its maximum";
          rest = L"ProgressChange +";
          if (!out.empty() && out.back() == rest) continue;
        } else if (k == -1) {
          rest = L"ProgressChange -1";
        }
      }
      out.push_back(rest);
    }
    return out;
  }

  // Runs after each event is recorded, so a test can act on an event that is already in events_.
  std::function<void(const wchar_t* view, PartEvent& e)> onEvent;
  std::vector<std::wstring> events_;
  std::unique_ptr<HostForm> form_;
  std::wstring server_;
  // Names relative to the server's files folder; TearDown deletes each of them.
  std::vector<std::wstring> served_;

 private:
  void Record(const wchar_t* view, PartEvent& e) {
    std::wstring line = std::wstring(view) + L" " + e.name;
    for (UINT i = 0; i < e.params.cArgs; ++i) {
      // Only the first argument of BeforeNavigate2 is written.
      if (e.name == L"BeforeNavigate2" && i == 1) break;  // Cancel
      line += L" " + Str(e.Arg(i));
    }
    events_.push_back(line);
    if (onEvent) onEvent(view, e);
  }
};

}  // namespace albrix::test
