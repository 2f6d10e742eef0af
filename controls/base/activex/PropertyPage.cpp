/*
 * Implements IPropertyPage for pages whose hooks make, fill and apply their boxes. Activate
 * registers the window class unless it exists, creates the page window with the page as its
 * creation parameter, and runs Initialize and then Fill. SetObjects refills an active page.
 * WindowProc keeps the page pointer in the window's user data, sends child commands to Command and
 * forgets the window when it is destroyed. Changed marks the page dirty unless Fill is running,
 * and Apply calls ApplyChanges only on a dirty page.
 */
#include "PropertyPage.h"

#include "ComGuard.h"
#include "Module.h"

namespace albrix {

namespace {

constexpr wchar_t kWindowClass[] = L"Velmo.PropertyPage";

LOGFONTW DefaultGuiFont() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font;
}

bool RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSW existing{};
  // A class registered by an earlier activation is reused.
  if (GetClassInfoW(Module::Instance(), kWindowClass, &existing)) return true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = Module::Instance();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // System colour brushes are given as the colour index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  return RegisterClassW(&wc) != 0;
}

}  // namespace

BYTE PropertyPage::SystemCharset() { return DefaultGuiFont().lfCharSet; }

// UnregisterClassW fails while any window of the class still exists.
void PropertyPage::UnregisterWindowClass() { UnregisterClassW(kWindowClass, Module::Instance()); }

// Lock here and Unlock in the destructor span the page's whole life.
PropertyPage::PropertyPage(BYTE charset) : charset_(charset) { Module::Lock(); }

PropertyPage::~PropertyPage() {
  if (window_) DestroyWindow(window_);
  Module::Unlock();
}

// ---- IUnknown

STDMETHODIMP PropertyPage::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IPropertyPage)) return E_NOINTERFACE;
  *object = static_cast<IPropertyPage*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) PropertyPage::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) PropertyPage::Release() {
  // The count is saved before delete, so nothing of the object is read after it is gone.
  const ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

// ---- IPropertyPage

STDMETHODIMP PropertyPage::SetPageSite(IPropertyPageSite* site) {
  return Guarded([&]() -> HRESULT {
    site_ = site;
    return S_OK;
  });
}

STDMETHODIMP PropertyPage::Activate(HWND parent, LPCRECT rect, BOOL) {
  return Guarded([&]() -> HRESULT {
    if (!rect) return E_POINTER;
    // A second Activate without a Deactivate in between is refused.
    if (window_) return E_UNEXPECTED;
    if (!RegisterWindowClass(WindowProc)) return HRESULT_FROM_WIN32(GetLastError());
    LOGFONTW font = DefaultGuiFont();
    font.lfCharSet = charset_;
    font_.reset(CreateFontIndirectW(&font));
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"", WS_CHILD | WS_CLIPCHILDREN, rect->left,
                              rect->top, rect->right - rect->left, rect->bottom - rect->top, parent, nullptr,
                              Module::Instance(), this);
    if (!window_) {
      // The font is dropped again when no window was made, so a failed activation keeps neither.
      font_.reset();
      return HRESULT_FROM_WIN32(GetLastError());
    }
    Initialize();
    Fill();
    return S_OK;
  });
}

STDMETHODIMP PropertyPage::Deactivate() {
  return Guarded([&]() -> HRESULT {
    // This does no harm when the window is already gone, since WM_NCDESTROY nulls window_.
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    font_.reset();
    return S_OK;
  });
}

STDMETHODIMP PropertyPage::GetPageInfo(PROPPAGEINFO* info) {
  return Guarded([&]() -> HRESULT {
    if (!info) return E_POINTER;
    const std::wstring title = Title();
    // The frame frees the title with CoTaskMemFree, so it is allocated the matching way. A
    // 7-character title takes 16 bytes.
    auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((title.size() + 1) * sizeof(wchar_t)));
    if (!text) return E_OUTOFMEMORY;
    title.copy(text, title.size());
    text[title.size()] = L'\0';
    info->cb = sizeof *info;
    info->pszTitle = text;
    info->size = PixelSize();
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return S_OK;
  });
}

STDMETHODIMP PropertyPage::SetObjects(ULONG count, IUnknown** objects) {
  return Guarded([&]() -> HRESULT {
    if (count && !objects) return E_POINTER;
    // The new selection is built aside, so a null object or one without IDispatch fails and the
    // previous selection stays.
    std::vector<ComRef<IDispatch>> chosen;
    for (ULONG i = 0; i < count; ++i) {
      ComRef<IDispatch> object;
      if (objects[i]) objects[i]->QueryInterface(IID_IDispatch, object.put_void());
      if (!object) return E_NOINTERFACE;
      chosen.push_back(object);
    }
    objects_ = std::move(chosen);
    if (window_) Fill();
    return S_OK;
  });
}

STDMETHODIMP PropertyPage::Show(UINT command) {
  return Guarded([&]() -> HRESULT {
    if (!window_) return E_UNEXPECTED;
    ShowWindow(window_, command);
    return S_OK;
  });
}

STDMETHODIMP PropertyPage::Move(LPCRECT rect) {
  return Guarded([&]() -> HRESULT {
    if (!rect) return E_POINTER;
    if (!window_) return E_UNEXPECTED;
    MoveWindow(window_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
  });
}

STDMETHODIMP PropertyPage::Apply() {
  return Guarded([&]() -> HRESULT {
    // A clean page applies nothing. A failed ApplyChanges leaves dirty_ set, so Apply can run
    // again.
    if (!dirty_) return S_OK;
    const HRESULT hr = ApplyChanges();
    if (SUCCEEDED(hr)) dirty_ = false;
    return hr;
  });
}

STDMETHODIMP PropertyPage::TranslateAccelerator(MSG* message) {
  return Guarded([&]() -> HRESULT {
    if (!message) return E_POINTER;
    // S_OK tells the frame the page used the key.
    return window_ && TranslateKey(*message) ? S_OK : S_FALSE;
  });
}

// ---- the page

void PropertyPage::Fill() {
  // SelectionChanged never runs with no objects, so FirstObject is non-null inside it.
  if (objects_.empty()) return;
  // Edits that the hook makes while filling boxes reach Changed, which ignores them while filling_
  // is set.
  filling_ = true;
  SelectionChanged();
  filling_ = false;
}

void PropertyPage::Changed() {
  if (filling_) return;
  dirty_ = true;
  // The site learns that the page has changes to validate and apply.
  if (site_) site_->OnStatusChange(PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE);
}

LRESULT CALLBACK PropertyPage::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // WM_NCCREATE carries the page pointer passed to CreateWindowExW. Messages before it find no
  // page and go straight to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* page = reinterpret_cast<PropertyPage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // A non-zero lParam marks a command from a child control rather than from a menu or accelerator.
  if (page && message == WM_COMMAND && lp) {
    return GuardedMessage(window, message, wp, lp, [&]() -> LRESULT {
      page->Command(reinterpret_cast<HWND>(lp), LOWORD(wp), HIWORD(wp));
      return 0;
    });
  }
  if (message == WM_NCDESTROY) {
    // The frame may destroy its window, and the page's with it, before it deactivates us.
    if (page) page->window_ = nullptr;
    // Any later message for this window finds no page.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  }
  return DefWindowProcW(window, message, wp, lp);
}

}  // namespace albrix
