#pragma once
// OLE drag and drop of a control's surface, raised as the control's OLE events: with drop
// mode 1 the window is a drop target (OLEDragOver on entering, moving and leaving, then
// OLEDragDrop); Drag runs a drag from the window (OLEStartDrag, OLESetData, OLEGiveFeedback,
// OLECompleteDrag). Effects are DROPEFFECT_* values, states 0 enter, 1 leave, 2 over.
#include <ole2.h>

#include "UserControl.h"

namespace albrix {

class OleDragEvents {
 public:
  virtual void OleDragOver(IDispatch*& data, long& effect, short& button, short& shift, float& x, float& y,
                           short& state) = 0;
  virtual void OleDragDrop(IDispatch*& data, long& effect, short& button, short& shift, float& x, float& y) = 0;
  virtual void OleStartDrag(IDispatch*& data, long& allowedEffects) = 0;
  virtual void OleSetData(IDispatch*& data, short& dataFormat) = 0;
  virtual void OleGiveFeedback(long& effect, EventBool& defaultCursors) = 0;
  virtual void OleCompleteDrag(long& effect) = 0;

 protected:
  OleDragEvents() = default;
  ~OleDragEvents() = default;
};

class OleDragSurface {
 public:
  static constexpr long kManualDrop = 1;

  explicit OleDragSurface(OleDragEvents& events) : events_(events) {}
  OleDragSurface(const OleDragSurface&) = delete;
  OleDragSurface& operator=(const OleDragSurface&) = delete;
  ~OleDragSurface() { Revoke(); }

  // Registers the window as a drop target for drop mode 1, revokes it for any other.
  void SetDropMode(HWND window, long mode);
  // Before the window goes.
  void Revoke();
  // Runs a drag from the window until it is dropped or cancelled.
  HRESULT Drag(HWND window);

 private:
  class Target;
  class Source;
  OleDragEvents& events_;
  Target* target_ = nullptr;  // registered, counted
  HWND registered_ = nullptr;
};

}  // namespace albrix
