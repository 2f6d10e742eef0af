/*
 * Builds a top-level window and its parts from design data, and keeps a per-thread list of live
 * forms so a window handle, or the thread's other forms, can be looked up. Load creates the
 * window, makes each part in design order and then runs OnLoad. Parts raise events through
 * Dispatch, which calls the handlers registered with On. Unload runs OnUnload, destroys the parts
 * in reverse order and then the window.
 */
#include "Form.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "AnsiText.h"
#include "ControlPart.h"
#include "Frame.h"
#include "HandlerGuard.h"
#include "Image.h"
#include "Label.h"
#include "Line.h"
#include "MessageLoop.h"
#include "PerThread.h"
#include "PictureBox.h"
#include "ToolTipWindow.h"
#include "WindowRoute.h"

namespace albrix {

namespace {

const wchar_t kFormClass[] = L"AlbrixForm";
thread_local PerThread<std::vector<Form*>> liveForms;
// The holder must need no destructor, so nothing runs for it at thread exit.
static_assert(std::is_trivially_destructible_v<decltype(liveForms)>);

// The forms of this thread (none while there are none).
const std::vector<Form*>& LiveForms() {
  static const std::vector<Form*> none;
  const std::vector<Form*>* forms = liveForms.Find();
  return forms ? *forms : none;
}

std::unique_ptr<Part> MakePart(Form& form, const DesignPart& design, Part* container) {
  if (design.kind == L"PictureBox") return std::make_unique<PictureBox>(form, design, container);
  if (design.kind == L"Label") return std::make_unique<Label>(form, design, container);
  if (design.kind == L"Frame") return std::make_unique<Frame>(form, design, container);
  if (design.kind == L"Image") return std::make_unique<Image>(form, design, container);
  if (design.kind == L"Line") return std::make_unique<Line>(form, design, container);
  // Kinds are matched exactly; any other kind is taken as a control's ProgID.
  return std::make_unique<ControlPart>(form, design, container);
}

// "name" or "name(index)" of a container part.
Part* FindContainer(const Form& form, const std::wstring& ref) {
  if (ref.empty()) return nullptr;
  size_t open = ref.find(L'(');
  if (open == std::wstring::npos) return form.Find(ref);
  // For "Frame1(2)" the index text starts after the parenthesis and stops one short of the end,
  // giving "2"; an index that does not parse becomes -1.
  return form.Find(ref.substr(0, open), static_cast<int>(ParseLong(ref.substr(open + 1, ref.size() - open - 2), -1)));
}

}  // namespace

long PartEvent::Long(unsigned n, long fallback) const {
  if (n >= params.cArgs) return fallback;
  VARIANT v;
  VariantInit(&v);
  // Arg maps n, counted in declared order, onto the reversed rgvarg; a failed conversion gives the
  // fallback.
  return SUCCEEDED(VariantChangeType(&v, &Arg(n), 0, VT_I4)) ? V_I4(&v) : fallback;
}

double PartEvent::Double(unsigned n, double fallback) const {
  if (n >= params.cArgs) return fallback;
  VARIANT v;
  VariantInit(&v);
  return SUCCEEDED(VariantChangeType(&v, &Arg(n), 0, VT_R8)) ? V_R8(&v) : fallback;
}

Form::Form(const wchar_t* design) : Form(DesignData::FromResource(GetModuleHandleW(nullptr), design)) {}

Form::Form(DesignData design) : design_(std::move(design)) {
  font_ = FontSpec::FromDesign(design_.form, FontSpec{});
  // The default BackColor is an OLE system colour, which ColourOf resolves to RGB.
  backColor_ = ColourOf(design_.form, L"BackColor", static_cast<long>(0x8000000F));
  // The form joins the thread's list when it is constructed, before it is loaded, and leaves it
  // only in the destructor.
  liveForms.Get().push_back(this);
}

Form::~Form() {
  Unload();
  std::vector<Form*>& forms = liveForms.Get();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  liveForms.Trim();
}

Form* Form::FromWindow(HWND window) {
  HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
  // The window_ check keeps a null window, whose root is also null, from matching an unloaded
  // form.
  for (Form* form : LiveForms())
    if (form->window_ && form->window_ == top) return form;
  return nullptr;
}

void Form::On(const std::wstring& part, const std::wstring& event, EventHandler handler) {
  routes_.push_back({part, event, std::move(handler)});
}

void Form::Dispatch(Part& part, const std::wstring& event, DISPPARAMS& params) {
  // Every matching route runs, in registration order. The index is not compared, so one handler
  // serves a whole control array and can read the index from the part.
  PartEvent e{part, event, params};
  for (const Route& route : routes_)
    if (route.part == part.Name() && route.event == event) route.handler(e);
}

Part* Form::Find(const std::wstring& name, int index) const {
  for (const auto& part : parts_)
    if (part->Name() == name && part->Index() == index) return part.get();
  return nullptr;
}

Part& Form::Require(const std::wstring& name, int index) const {
  Part* part = Find(name, index);
  if (!part) throw std::out_of_range("no such part on the form");
  return *part;
}

void Form::Load() {
  if (window_) return;
  ToolTipWindow::ForThread();  // the thread's tooltip window exists before any part
  if (!CreateWindowFromDesign()) return;
  CreateParts();
  ready_ = true;
  OnLoad();
  // OnLoad may unload the form, so the first layout runs only if the window still exists. ready_
  // is set before OnLoad, so resizes during OnLoad already lay out the parts.
  if (window_) OnResize();
}

bool Form::CreateWindowFromDesign() {
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), kFormClass, &known)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kFormClass;
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&wc);
  }
  backBrush_.reset(CreateSolidBrush(backColor_));
  DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
  // BorderStyle 0 gives a popup without a caption, 1 a fixed caption, 3 a dialog frame, and 2 or
  // any other value a sizable window.
  switch (LongOf(design_.form, L"BorderStyle", 2)) {
    case 0: style |= WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX; break;
    case 1: style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; break;
    case 3: style |= WS_CAPTION | WS_SYSMENU; exStyle |= WS_EX_DLGMODALFRAME; break;
    default: style |= WS_OVERLAPPEDWINDOW; break;
  }
  RECT r{0, 0, LongOf(design_.form, L"ClientWidth", 640), LongOf(design_.form, L"ClientHeight", 480)};
  // ClientWidth and ClientHeight size the client area; the window grows by its frame and is
  // centred on the primary screen.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  static const std::wstring none;
  // The last enabled form in list order that has a window becomes the owner, which keeps the new
  // window above it.
  HWND owner = nullptr;
  for (Form* form : LiveForms())
    if (form != this && form->window_ && IsWindowEnabled(form->window_)) owner = form->window_;
  SetLastError(0);  // a refusal need not set one, and an older code would mislead
  window_ = CreateWindowExW(exStyle, kFormClass, L"", style, x, y, w, h, owner, nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) {
    createError_ = GetLastError();
    return false;
  }
  createError_ = 0;
  SetWindowTextA(window_, ToAnsi(ValueOf(design_.form, L"Caption", none)).c_str());
  return true;
}

void Form::CreateParts() {
  for (const DesignPart& design : design_.parts) {
    static const std::wstring none;
    // The container is looked up among the parts already made, so it must come earlier in design
    // order; otherwise the part sits on the form.
    Part* container = FindContainer(*this, ValueOf(design.values, L"In", none));
    parts_.push_back(MakePart(*this, design, container));
    parts_.back()->Create();  // each part is loaded and active before the next
  }
  // A container control saved disabled loaded before the parts it holds: now they are there
  // to follow its Enabled.
  for (const auto& part : parts_) {
    auto* control = dynamic_cast<ControlPart*>(part.get());
    if (!control || !HoldsParts(*control)) continue;
    VARIANT enabled;
    VariantInit(&enabled);
    if (SUCCEEDED(control->Get(L"Enabled", &enabled)) && V_VT(&enabled) == VT_BOOL && V_BOOL(&enabled) == VARIANT_FALSE)
      control->Put(L"Enabled", enabled);
    VariantClear(&enabled);
  }
}

bool Form::HoldsParts(const Part& container) const {
  for (const auto& part : parts_)
    if (part->Container() == &container) return true;
  return false;
}

void Form::Show() {
  Load();
  if (!window_) return;
  ShowWindow(window_, LongOf(design_.form, L"WindowState", 0) == 2 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(window_);
}

void Form::ShowModal() {
  Load();
  if (!window_) return;
  std::vector<HWND> disabled;
  for (Form* form : LiveForms())
    if (form != this && form->window_ && IsWindowEnabled(form->window_)) disabled.push_back(form->window_);
  for (HWND w : disabled) EnableWindow(w, FALSE);
  Show();
  // PumpWhile is given Loaded(), which turns false once Unload or WM_NCDESTROY clears window_.
  PumpWhile([this] { return Loaded(); });
  // A disabled form may have been destroyed in the meantime, hence the IsWindow checks; activation
  // returns to the last of them.
  for (HWND w : disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  if (!disabled.empty() && IsWindow(disabled.back())) SetActiveWindow(disabled.back());
}

void Form::Unload() {
  // unloading_ stops a second Unload reached from OnUnload or from messages during teardown.
  if (!window_ || unloading_) return;
  unloading_ = true;
  // The form goes even when its own unloading fails: the window can always be closed. The
  // failure is shown while the window still stands, as a handler's would be.
  try {
    OnUnload();
  } catch (...) {
    ReportHandlerFailure();
  }
  ready_ = false;
  ToolTipWindow::ForThread().Hide();
  while (!parts_.empty()) {
    // Parts go last-first, so contained parts, made after their containers, are destroyed before
    // them.
    parts_.back()->Destroy();
    parts_.pop_back();
  }
  // window_ is cleared before DestroyWindow, so Loaded() is already false while the window is
  // being torn down.
  HWND window = std::exchange(window_, nullptr);
  DestroyWindow(window);
  unloading_ = false;
  if (main_) PostQuitMessage(0);
}

void Form::Minimize() {
  if (window_) ShowWindow(window_, SW_MINIMIZE);
}

long Form::ScaleWidth() const {
  RECT r{};
  GetClientRect(window_, &r);
  return r.right;
}

long Form::ScaleHeight() const {
  RECT r{};
  GetClientRect(window_, &r);
  return r.bottom;
}

void Form::TabNext(bool backwards) {
  std::vector<Part*> order;
  // A window without WS_TABSTOP takes no focus whatever its TabStop says: a label, an image,
  // a frame, or a control that contains others or never activates.
  for (const auto& part : parts_)
    if (HWND w = part->Window(); part->TabStop() && w && (GetWindowLongW(w, GWL_STYLE) & WS_TABSTOP) &&
                                 IsWindowVisible(w) && IsWindowEnabled(w))
      order.push_back(part.get());
  if (order.empty()) return;
  Part* current = PartFromWindow(GetFocus());
  auto at = std::find(order.begin(), order.end(), current);
  // Wraps around: with three parts and the focus on the third, forward gives the first and
  // backward the second. Focus outside the list starts at the first or the last part.
  size_t i = at == order.end() ? (backwards ? order.size() - 1 : 0)
                               : (at - order.begin() + (backwards ? order.size() - 1 : 1)) % order.size();
  order[i]->SetFocus();
}

void Form::PaintLines(HDC dc, const Part* container) const {
  for (const auto& part : parts_)
    if (auto* line = dynamic_cast<Line*>(part.get()); line && line->Container() == container) line->Paint(dc);
}

void Form::PaintBackground(HDC dc) {
  RECT r;
  GetClientRect(window_, &r);
  FillRect(dc, &r, backBrush_.get());
  PaintLines(dc, nullptr);
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  return RouteToObject<Form>(window, message, wp, lp);
}

LRESULT Form::Handle(UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_CLOSE:
      RunHandler([this] {
        // The window closes only through Unload and never through DefWindowProc, so an
        // OnQueryUnload that returns false keeps it open.
        if (OnQueryUnload()) Unload();
      });
      return 0;
    case WM_SIZE:
      // Minimizing needs no layout, and before the parts exist or while they are being destroyed
      // there is nothing to lay out.
      if (wp != SIZE_MINIMIZED && ready_ && !unloading_) RunHandler([this] { OnResize(); });
      return 0;
    case WM_ERASEBKGND:
      // Erasing is skipped because WM_PAINT fills the whole client area.
      return 1;
    case WM_PRINTCLIENT:
      PaintBackground(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      PaintBackground(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      // A window destroyed other than by Unload still leaves the form unloaded: GWLP_USERDATA is
      // cleared and Loaded() turns false.
      window_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(window_, message, wp, lp);
  }
}

}  // namespace albrix
