#pragma once
// A runtime part without an extender of its own (label, picture box, image, frame) as a
// container hands it to the control that holds it: its window (IOleWindow) and its
// extender properties Name, Enabled and Visible by name (IDispatch). It holds the part
// while the form lives; calls after the part went fail quietly.
#include <oleidl.h>

#include <atomic>

#include "NamedDispatch.h"

namespace albrix {

class Part;

class PartObject final : public IOleWindow, public NamedDispatch {
 public:
  explicit PartObject(Part& part);  // one reference for the caller
  PartObject(const PartObject&) = delete;
  PartObject& operator=(const PartObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT* argError) override;

 private:
  ~PartObject() = default;
  HWND PartWindow() const;
  HWND window_;  // the part's window when it was handed out: how a gone part is told
  Part* part_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace albrix
