#pragma once
// A part hosted on a form (or inside a control that hosts parts): an intrinsic part of the runtime (picture box, label, image,
// line) or an ActiveX control. The part keeps what the form knows about it: name and
// control-array index, its container, position and size in the container's pixels, and the
// extender values (Visible, Enabled, Tag, ToolTipText, tab order).
#include <windows.h>

#include <string>

#include "DesignData.h"
#include "PartHost.h"

namespace albrix {

class Part {
 public:
  Part(PartHost& host, const DesignPart& design, Part* container);
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;
  virtual ~Part();

  const std::wstring& Name() const { return name_; }
  int Index() const { return index_; }
  PartHost& Owner() const { return host_; }
  Part* Container() const { return container_; }
  // The window the part lives in: its container's, or the form's.
  HWND ParentWindow() const;

  // Creates the part's window (or activates its control) inside its container.
  virtual void Create() = 0;
  // Releases everything the part holds; the form calls it in reverse design order.
  virtual void Destroy() = 0;
  // The part's own window; none for a line.
  virtual HWND Window() const = 0;
  // The window that contained parts live in; none when the part holds no parts.
  virtual HWND ContainerWindow() const { return nullptr; }

  long Left() const { return bounds_.left; }
  long Top() const { return bounds_.top; }
  long Width() const { return bounds_.right - bounds_.left; }
  long Height() const { return bounds_.bottom - bounds_.top; }
  void Move(long left, long top, long width, long height);
  void SetLeft(long v) { Move(v, Top(), Width(), Height()); }
  void SetTop(long v) { Move(Left(), v, Width(), Height()); }
  void SetWidth(long v) { Move(Left(), Top(), v, Height()); }
  void SetHeight(long v) { Move(Left(), Top(), Width(), v); }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  const std::wstring& Tag() const { return tag_; }
  void SetTag(const std::wstring& tag) { tag_ = tag; }
  const std::wstring& ToolTipText() const { return toolTipText_; }
  void SetToolTipText(const std::wstring& text) { toolTipText_ = text; }
  bool TabStop() const { return tabStop_; }
  // 0 brings the part to the front of its siblings, 1 sends it to the back.
  void ZOrder(int position);
  virtual void SetFocus();

 protected:
  // Applies bounds and visibility to the part's window after it was made.
  void Placed();
  virtual void Moved() {}
  virtual void VisibilityChanged() {}
  void Register(HWND window);

 private:
  PartHost& host_;
  std::wstring name_;
  int index_;
  Part* container_;
  RECT bounds_{};
  bool visible_;
  bool enabled_;
  bool tabStop_;
  std::wstring tag_;
  std::wstring toolTipText_;
  HWND registered_ = nullptr;
};

// The part that owns a window, found through the window or any of its children.
Part* PartFromWindow(HWND window);

}  // namespace albrix
