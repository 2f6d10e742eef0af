#pragma once
// A control's font property: the font object it keeps, and a watch on that object's
// attributes. Whoever changes the font's name, size, weight or style (a host holding the
// object) reaches the control through Changed, as a property-change sink of the font.
#include <ocidl.h>
#include <olectl.h>

#include <functional>

#include "ComRef.h"

namespace albrix {

class FontHolder {
 public:
  // changed: called after an attribute of the kept font changed.
  explicit FontHolder(std::function<void()> changed);
  FontHolder(const FontHolder&) = delete;
  FontHolder& operator=(const FontHolder&) = delete;
  ~FontHolder();

  // Keeps this font object (nullptr: none) and watches it instead of the one before.
  void Set(IFont* font);
  // Keeps a copy of the font (an ambient font stays the host's own).
  void SetCopyOf(IFont* font);
  IFont* Font() const { return font_.get(); }

  // The property's get and put by reference.
  HRESULT Give(IFontDisp** out) const;
  HRESULT Put(IFontDisp* font);

  // Persistence: the font saved under name (nothing when the bag has none), and saving it.
  static ComRef<IFont> Read(IPropertyBag* bag, const wchar_t* name);
  static void Write(IPropertyBag* bag, const wchar_t* name, IFont* font);
  // Whether two fonts look the same: face, size, weight, style and character set.
  static bool SameLook(IFont* a, IFont* b);

 private:
  class Sink;
  void Unwatch();

  std::function<void()> changed_;
  ComRef<IFont> font_;
  Sink* sink_ = nullptr;  // counted; cut off from the holder before the holder goes
  ComRef<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

}  // namespace albrix
