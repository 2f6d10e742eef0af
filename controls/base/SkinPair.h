#pragma once
// The two skins of a list control (the list box's scroll-bar skin and check-box strip, the
// combo box's button strip and scroll-bar skin): its own pictures, or while Uniform the ones
// it shares with the other Uniform instances of its class on this thread (UniformSkin's two
// slots). A new control is Uniform and brings the library's default bitmaps to the slots no
// instance has filled yet; a loaded one brings its saved skins the same way, or keeps them
// as its own when it is not Uniform.
#include <ocidl.h>

#include <functional>

#include "ComRef.h"
#include "UniformSkin.h"

namespace albrix {

class SkinPair final : private UniformSkin::Member {
 public:
  // What each slot holds by default (a bitmap resource of the library) and its saved key.
  struct Slot {
    int resource;
    const wchar_t* key;
  };

  // replaced: a shared picture was replaced (a skin put of any Uniform instance).
  // A member of the shared skins from creation (Uniform is on by default), so a skin put
  // before InitNew or Load is counted and released with the last member.
  SkinPair(Slot first, Slot second, std::function<void(int slot)> replaced);
  SkinPair(const SkinPair&) = delete;
  SkinPair& operator=(const SkinPair&) = delete;
  ~SkinPair() { Drop(); }

  IPicture* Current(int slot) const;
  bool Uniform() const { return uniform_; }

  void InitNew();
  // A saved picture that is missing or not a bitmap gives the slot's default.
  void Read(IPropertyBag* bag, bool uniform);
  // Saves the slot's current picture under its key (always).
  void Write(IPropertyBag* bag, int slot) const;
  // nullptr puts back the slot's default; false (nothing changes) for a picture that is not
  // a bitmap.
  bool Put(IPictureDisp* value, int slot);
  // Switches between the own and the shared pictures; nothing when it is so already.
  void SetUniform(bool uniform);
  // Lets go of all pictures (termination, or before a second load).
  void Drop();

 private:
  void SharedSkinReplaced(int slot, IPicture*) override {
    if (replaced_) replaced_(slot);
  }

  Slot slots_[UniformSkin::kSlots];
  std::function<void(int slot)> replaced_;
  ComRef<IPicture> own_[UniformSkin::kSlots];
  bool uniform_ = true;
};

}  // namespace albrix
