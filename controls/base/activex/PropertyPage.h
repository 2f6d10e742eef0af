#pragma once
// The base of a property page: the object a host's property dialog creates for a page that
// a control class names. It keeps the page site and the selected objects, makes the page's
// window a child of the frame's window, tells the site when the page has changes, and calls
// the page's hooks: initialise (make the page's boxes), selection changed (fill them from
// the objects) and apply (write them back).
#include <ocidl.h>
#include <olectl.h>

#include <atomic>
#include <string>
#include <vector>

#include "ComRef.h"
#include "GdiObject.h"

namespace albrix {

class PropertyPage : public IPropertyPage {
 public:
  // The character set of the system's default GUI font, which the page's font takes.
  static BYTE SystemCharset();
  static void UnregisterWindowClass();

  PropertyPage(const PropertyPage&) = delete;
  PropertyPage& operator=(const PropertyPage&) = delete;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IPropertyPage
  STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
  STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL modal) override;
  STDMETHODIMP Deactivate() override;
  STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
  STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
  STDMETHODIMP Show(UINT command) override;
  STDMETHODIMP Move(LPCRECT rect) override;
  STDMETHODIMP IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
  STDMETHODIMP Apply() override;
  STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(MSG* message) override;

 protected:
  // The page's font takes `charset`: the system's (SystemCharset) for a page the host creates.
  explicit PropertyPage(BYTE charset);
  virtual ~PropertyPage();

  // Hooks.
  virtual std::wstring Title() const = 0;
  virtual SIZE PixelSize() const = 0;
  virtual void Initialize() = 0;
  virtual void SelectionChanged() = 0;
  // Writes the page's values to the objects; a failure leaves the page changed.
  virtual HRESULT ApplyChanges() = 0;
  // A key message before the frame handles it; true when the page took it.
  virtual bool TranslateKey(const MSG&) { return false; }
  // A child window's command or notification.
  virtual void Command(HWND, WORD /*id*/, WORD /*code*/) {}

  // Services.
  HWND Window() const { return window_; }
  HFONT Font() const { return font_.get(); }
  BYTE Charset() const { return charset_; }
  // The first of the selected objects (the one a page edits), or none.
  IDispatch* FirstObject() const { return objects_.empty() ? nullptr : objects_.front().get(); }
  // The page has changes: the frame may offer Apply. Not while the page fills itself.
  void Changed();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
  void Fill();

  std::atomic<ULONG> refs_{0};  // CreateControl takes the first
  ComRef<IPropertyPageSite> site_;
  std::vector<ComRef<IDispatch>> objects_;
  HWND window_ = nullptr;
  GdiObject<HFONT> font_;
  BYTE charset_;
  bool dirty_ = false;
  bool filling_ = false;
};

}  // namespace albrix
