/*
 * Declares the DragBox control, whose fields keep each property value itself, while `surface_`,
 * once `CreateSurface` has built it for a window, holds the `PictureBox` that draws. Every event
 * of that picture box comes back through the surface's single handler to `OnSurfaceEvent`, and
 * `OnMouse` takes a mouse event together with the DispId to raise. The drag methods work from
 * `pressed_`, the press point in pixels, and from the `MinX`..`MaxY` fields. `Box()` is null
 * whenever `surface_` is empty, so each path that draws must allow for a control that has no
 * surface yet.
 */
#pragma once
// The album's draggable picture box: a picture-box surface (colours, font, scale, drawing,
// persistent image, pointer) that the user drags with the left mouse button inside its
// container, within the bounds MinX..MaxX and MinY..MaxY the host sets, in the
// container's units (pixels). It can hold other controls; Enabled passes on to them.
#include <memory>
#include <optional>

#include "Albrix.h"
#include "ComRef.h"
#include "DispatchControl.h"
#include "DragBoxSurface.h"

namespace albrix {

// Sealed with `final`; the `STDMETHODIMP` overrides below implement the `_DragBox` interface that
// `DispatchControl` is parameterised with.
class DragBox final : public DispatchControl<_DragBox> {
 public:
  DragBox();

  STDMETHODIMP get_BackColor(long* value) override;
  STDMETHODIMP put_BackColor(long value) override;
  STDMETHODIMP get_ForeColor(long* value) override;
  STDMETHODIMP put_ForeColor(long value) override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* value) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL value) override;
  STDMETHODIMP get_Font(IFontDisp** value) override;
  STDMETHODIMP put_Font(IFontDisp* value) override;
  STDMETHODIMP putref_Font(IFontDisp* value) override;
  STDMETHODIMP get_BorderStyle(short* value) override;
  STDMETHODIMP put_BorderStyle(short value) override;
  STDMETHODIMP Refresh() override;
  STDMETHODIMP get_AutoRedraw(VARIANT_BOOL* value) override;
  STDMETHODIMP put_AutoRedraw(VARIANT_BOOL value) override;
  STDMETHODIMP get_CurrentY(float* value) override;
  STDMETHODIMP put_CurrentY(float value) override;
  STDMETHODIMP get_CurrentX(float* value) override;
  STDMETHODIMP put_CurrentX(float value) override;
  STDMETHODIMP get_hwnd(long* value) override;
  STDMETHODIMP get_hdc(long* value) override;
  STDMETHODIMP Cls() override;
  STDMETHODIMP get_MousePointer(short* value) override;
  STDMETHODIMP put_MousePointer(short value) override;
  STDMETHODIMP PaintPicture(IPictureDisp* picture, float x1, float y1, VARIANT width1, VARIANT height1, VARIANT x2,
                            VARIANT y2, VARIANT width2, VARIANT height2, VARIANT opcode) override;
  STDMETHODIMP get_Picture(IPictureDisp** value) override;
  STDMETHODIMP put_Picture(IPictureDisp* value) override;
  STDMETHODIMP putref_Picture(IPictureDisp* value) override;
  STDMETHODIMP Scale_(VARIANT x1, VARIANT y1, VARIANT x2, VARIANT y2) override;
  STDMETHODIMP get_ScaleHeight(float* value) override;
  STDMETHODIMP put_ScaleHeight(float value) override;
  STDMETHODIMP get_ScaleMode(short* value) override;
  STDMETHODIMP put_ScaleMode(short value) override;
  STDMETHODIMP get_ScaleWidth(float* value) override;
  STDMETHODIMP put_ScaleWidth(float value) override;
  STDMETHODIMP ScaleY(float height, VARIANT fromScale, VARIANT toScale, float* result) override;
  STDMETHODIMP ScaleX(float width, VARIANT fromScale, VARIANT toScale, float* result) override;
  STDMETHODIMP TextWidth(BSTR text, float* result) override;
  STDMETHODIMP TextHeight(BSTR text, float* result) override;
  STDMETHODIMP get_MinX(long* value) override;
  STDMETHODIMP put_MinX(long value) override;
  STDMETHODIMP get_MinY(long* value) override;
  STDMETHODIMP put_MinY(long value) override;
  STDMETHODIMP get_MaxX(long* value) override;
  STDMETHODIMP put_MaxX(long value) override;
  STDMETHODIMP get_MaxY(long* value) override;
  STDMETHODIMP put_MaxY(long value) override;
  STDMETHODIMP get_MoveIcon(IPictureDisp** value) override;
  STDMETHODIMP put_MoveIcon(IPictureDisp* value) override;
  STDMETHODIMP putref_MoveIcon(IPictureDisp* value) override;
  STDMETHODIMP get_MouseIcon(IPictureDisp** value) override;
  STDMETHODIMP put_MouseIcon(IPictureDisp* value) override;
  STDMETHODIMP putref_MouseIcon(IPictureDisp* value) override;

 private:
  // Dispatch ids of the raised events, counted on from `kClick` = 1 in declaration order, so
  // `kMouseDown` is 6 and `kResize` is 10; inserting a name in the middle shifts the id of every
  // event after it.
  enum EventId : DISPID {
    kClick = 1, kDblClick, kKeyDown, kKeyPress, kKeyUp, kMouseDown, kMouseMove, kMouseUp, kPaint, kResize
  };

  void InitProperties() override;
  void ReadProperties(IPropertyBag* bag) override;
  void WriteProperties(IPropertyBag* bag) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& bounds) override;
  void Resize() override;
  void Terminate() override;

  // The surface lives with the control's window.
  void CreateSurface(HWND window);
  void ApplyBorder(HWND window) const;
  bool HoldsFocusTaker(HWND window) const;
  void ApplyTabStop(HWND window) const;
  void DestroySurface();
  // Gives null while `surface_` is empty, so every caller checks the pointer before use, and no
  // pointer from it may be kept past the surface's life.
  PictureBox* Box() const { return surface_ ? &surface_->Box() : nullptr; }
  // Called from `DragBoxSurface::Dispatch`, which uses nothing of the surface after the handler
  // returns, so handling an event here may destroy the surface.
  void OnSurfaceEvent(PartEvent& e);
  void OnMouse(DISPID id, PartEvent& e);

  // Dragging.
  bool Dragging() const;
  bool CanDragVertically() const;
  bool CanDragHorizontally() const;
  void BeginDrag(short button, float x, float y);
  void DragTo(float x, float y);
  void EndDrag();
  POINT InPixels(float x, float y) const;
  void SetPointerPicture(IPictureDisp* picture);

  void PassEnabledToContainedControls();
  // The scale while there is no surface: a user scale (mode 0) is kept here.
  void StartUserScale();
  void SetUserScale(double left, double top, double width, double height);

  // Property values kept by the control itself, so they can be read and set while no surface
  // exists.
  OLE_COLOR backColor_;
  OLE_COLOR foreColor_;
  bool enabled_;
  ComRef<IFontDisp> font_;
  short borderStyle_;
  bool autoRedraw_;
  float currentX_;
  float currentY_;
  short mousePointer_;
  ComRef<IPictureDisp> picture_;
  short scaleMode_;
  // User scale origin and size, zero until a user scale is set; these are the only fields with
  // in-class initialisers, so every other field gets its value from the constructor or a property
  // call.
  double userLeft_ = 0, userTop_ = 0, userWidth_ = 0, userHeight_ = 0;
  // Drag bounds in the container's pixels; on a control that was never initialised the
  // initial-value test expects all four to read 0.
  long minX_, minY_, maxX_, maxY_;
  ComRef<IPictureDisp> moveIcon_;
  ComRef<IPictureDisp> mouseIcon_;
  POINT pressed_{};  // where the drag started, in pixels inside the box
  // Owns the surface; resetting it runs `~DragBoxSurface`, which destroys the picture box, so any
  // `PictureBox` pointer from `Box()` is dead afterwards.
  std::unique_ptr<DragBoxSurface> surface_;
};

}  // namespace albrix
