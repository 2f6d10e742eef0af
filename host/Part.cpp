/*
 * Holds the state every part shares, read from the design values: name, index, bounds, Visible,
 * Enabled, TabStop, Tag and tooltip text. A part with a window registers it in a per-thread map
 * from window to part, which PartFromWindow searches. Move, Placed and the setters push state to
 * the window when there is one, and the destructor drops the part's entry.
 */
#include "Part.h"

#include <map>

#include "PerThread.h"

namespace albrix {

namespace {
// Which part owns which window, on this thread (tooltips and keyboard look parts up).
thread_local PerThread<std::map<HWND, Part*>> partWindows;
static_assert(std::is_trivially_destructible_v<decltype(partWindows)>);

void Forget(HWND window) {
  if (std::map<HWND, Part*>* windows = partWindows.Find()) windows->erase(window);
  partWindows.Trim();
}
}  // namespace

Part::Part(PartHost& host, const DesignPart& design, Part* container)
    : host_(host),
      name_(design.name),
      index_(design.index),
      container_(container),
      visible_(BoolOf(design.values, L"Visible", true)),
      enabled_(BoolOf(design.values, L"Enabled", true)),
      tabStop_(BoolOf(design.values, L"TabStop", true)) {
  static const std::wstring none;
  long left = LongOf(design.values, L"Left", 0), top = LongOf(design.values, L"Top", 0);
  // Bounds are kept as a rectangle: Left 10 and Width 50 give left 10, right 60.
  bounds_ = {left, top, left + LongOf(design.values, L"Width", 0), top + LongOf(design.values, L"Height", 0)};
  tag_ = ValueOf(design.values, L"Tag", none);
  toolTipText_ = ValueOf(design.values, L"ToolTipText", none);
}

Part::~Part() {
  if (registered_) Forget(registered_);
}

// A part inside a container part lives in that part's ContainerWindow, otherwise in the host's
// window.
HWND Part::ParentWindow() const { return container_ ? container_->ContainerWindow() : host_.Window(); }

void Part::Register(HWND window) {
  // A part keeps at most one entry. The old window's entry is dropped before the new one is added,
  // and Register(nullptr) only drops it.
  if (registered_) Forget(registered_);
  registered_ = window;
  if (window) partWindows.Get()[window] = this;
}

void Part::Move(long left, long top, long width, long height) {
  bounds_ = {left, top, left + width, top + height};
  if (HWND w = Window()) MoveWindow(w, left, top, width, height, TRUE);
  Moved();
}

void Part::Placed() {
  if (HWND w = Window()) {
    // Passing FALSE means no repaint while placing, and SW_SHOWNA shows the window without
    // activating it.
    MoveWindow(w, Left(), Top(), Width(), Height(), FALSE);
    // Only ever disables: a control may have disabled its window from its own saved Enabled.
    if (!enabled_) EnableWindow(w, FALSE);
    ShowWindow(w, visible_ ? SW_SHOWNA : SW_HIDE);
  }
}

void Part::SetVisible(bool visible) {
  visible_ = visible;
  if (HWND w = Window()) ShowWindow(w, visible ? SW_SHOWNA : SW_HIDE);
  VisibilityChanged();
}

void Part::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (HWND w = Window()) EnableWindow(w, enabled);
}

void Part::ZOrder(int position) {
  if (HWND w = Window())
    SetWindowPos(w, position == 0 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Part::SetFocus() {
  if (HWND w = Window()) ::SetFocus(w);
}

Part* PartFromWindow(HWND window) {
  const std::map<HWND, Part*>* windows = partWindows.Find();
  if (!windows) return nullptr;
  // Walks up the parent chain, so a window nested inside a registered window still finds its part.
  for (; window; window = GetParent(window)) {
    auto found = windows->find(window);
    if (found != windows->end()) return found->second;
  }
  return nullptr;
}

}  // namespace albrix
