/*
 * Connects a window to OLE drag and drop and turns each step into the control's OleDrag events.
 * SetDropMode registers a Target on the window in manual drop mode and revokes it otherwise; the
 * target wraps the arriving data object in a DragData kept from DragEnter until DragLeave or Drop
 * and passed to OleDragOver and OleDragDrop. Drag runs a drag from the window: OleStartDrag and,
 * when no text was set, OleSetData fill a new DragData, a Source ends the loop and asks
 * OleGiveFeedback about the cursor, and OleCompleteDrag reports the outcome.
 */
#include "OleDragSurface.h"

#include "ComGuard.h"
#include "ComObject.h"
#include "DragData.h"
#include "KeyState.h"

namespace albrix {

namespace {

enum DragState : short { kEnter = 0, kLeave = 1, kOver = 2 };

}  // namespace

// The window's drop target: each call becomes an event with the data as it arrived.
class OleDragSurface::Target final : public ComObject<IDropTarget> {
 public:
  Target(OleDragEvents& events, HWND window) : ComObject(IID_IDropTarget), events_(&events), window_(window) {}
  // Called before the surface lets go of the target, so OLE calls that still arrive raise no
  // event.
  void Detach() { events_ = nullptr; }

  STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override {
    return Guarded([&]() -> HRESULT {
      // One DragData per drag; the same object is the event argument until the drag leaves or
      // drops.
      data_ = ComRef<DragData>::Adopt(DragData::Create(data));
      keys_ = keys;
      return Over(kEnter, keys, point, effect);
    });
  }
  STDMETHODIMP DragOver(DWORD keys, POINTL point, DWORD* effect) override {
    return Guarded([&]() -> HRESULT {
      keys_ = keys;
      return Over(kOver, keys, point, effect);
    });
  }
  STDMETHODIMP DragLeave() override {
    return Guarded([&]() -> HRESULT {
      DWORD effect = DROPEFFECT_NONE;
      POINT p{};
      GetCursorPos(&p);
      // OLE gives no point or keys on leave, so the cursor position and the keys seen last are
      // used; the effect set by the handler is ignored.
      Over(kLeave, keys_, POINTL{p.x, p.y}, &effect);
      data_.reset();
      return S_OK;
    });
  }
  STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override {
    return Guarded([&]() -> HRESULT { return Dropped(data, keys, point, effect); });
  }

 private:
  ~Target() override = default;
  HRESULT Dropped(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
    if (!effect) return E_POINTER;
    // The data kept since DragEnter is reused so OleDragDrop sees the same object as OleDragOver;
    // without it the dropped data is wrapped now.
    ComRef<DragData> dropped = data_ ? data_ : ComRef<DragData>::Adopt(DragData::Create(data));
    data_.reset();
    long e = long(*effect);
    short button = MouseButtons(keys), shift = ShiftState();
    POINT p = Client(point);
    float x = float(p.x), y = float(p.y);
    IDispatch* argument = dropped.get();
    // The host may change the effect in the event, and that value goes back to OLE.
    if (events_) events_->OleDragDrop(argument, e, button, shift, x, y);
    *effect = DWORD(e);
    return S_OK;
  }
  POINT Client(POINTL point) const {
    POINT p{point.x, point.y};
    ScreenToClient(window_, &p);
    return p;
  }
  HRESULT Over(DragState state, DWORD keys, POINTL point, DWORD* effect) {
    if (!effect) return E_POINTER;
    long e = long(*effect);
    // The state reaches OleDragOver as enter 0, leave 1 or over 2.
    short button = MouseButtons(keys), shift = ShiftState(), s = state;
    POINT p = Client(point);
    float x = float(p.x), y = float(p.y);
    IDispatch* argument = data_.get();
    if (events_) events_->OleDragOver(argument, e, button, shift, x, y, s);
    *effect = DWORD(e);
    return S_OK;
  }

  OleDragEvents* events_;
  HWND window_;
  ComRef<DragData> data_;
  DWORD keys_ = 0;
};

// The source of a drag from the window: it ends with the left button's release (a drop) or
// Escape (a cancel), and lets the host choose the pointer.
class OleDragSurface::Source final : public ComObject<IDropSource> {
 public:
  explicit Source(OleDragEvents& events) : ComObject(IID_IDropSource), events_(events) {}

  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    // Dragging continues while the left or right button is down; releasing both drops.
    return keys & (MK_LBUTTON | MK_RBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  STDMETHODIMP GiveFeedback(DWORD effect) override {
    return Guarded([&]() -> HRESULT {
      long e = long(effect);
      EventBool defaultCursors{VARIANT_TRUE};
      events_.OleGiveFeedback(e, defaultCursors);
      // The default cursors stay unless the host sets the flag to false; S_OK then tells OLE the
      // source has set the cursor itself.
      return defaultCursors.value != VARIANT_FALSE ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
    });
  }

 private:
  ~Source() override = default;
  OleDragEvents& events_;
};

void OleDragSurface::SetDropMode(HWND window, long mode) {
  const bool wanted = mode == kManualDrop && window;
  // Already registered on this window: nothing to change.
  if (wanted && registered_ == window) return;
  Revoke();
  if (!wanted) return;
  target_ = new Target(events_, window);
  // On failure the target is detached and released at once, so no target remains.
  if (SUCCEEDED(RegisterDragDrop(window, target_))) {
    registered_ = window;
  } else {
    target_->Detach();
    std::exchange(target_, nullptr)->Release();
  }
}

void OleDragSurface::Revoke() {
  if (!target_) return;
  // Revoking is skipped when the window no longer exists; the target is still detached and
  // released.
  if (IsWindow(registered_)) RevokeDragDrop(registered_);
  registered_ = nullptr;
  target_->Detach();
  std::exchange(target_, nullptr)->Release();
}

HRESULT OleDragSurface::Drag(HWND window) {
  if (!window) return S_OK;
  auto data = ComRef<DragData>::Adopt(DragData::Create(nullptr));
  // The host may narrow the allowed effects in OleStartDrag, and DoDragDrop then offers only what
  // is left.
  long allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  IDispatch* argument = data.get();
  events_.OleStartDrag(argument, allowed);
  short format = DragData::kText;
  if (!data->HasFormat(DragData::kText)) {
    // The host may give the data only when it is asked for.
    events_.OleSetData(argument, format);
  }
  auto source = ComRef<Source>::Adopt(new Source(events_));
  DWORD effect = DROPEFFECT_NONE;
  HRESULT hr = DoDragDrop(data.get(), source.get(), DWORD(allowed), &effect);
  // Only a drop reports its effect; a cancel or a failure reports none.
  long completed = hr == DRAGDROP_S_DROP ? long(effect) : long(DROPEFFECT_NONE);
  events_.OleCompleteDrag(completed);
  // DRAGDROP_S_DROP and DRAGDROP_S_CANCEL both succeed and become S_OK.
  return SUCCEEDED(hr) ? S_OK : hr;
}

}  // namespace albrix
