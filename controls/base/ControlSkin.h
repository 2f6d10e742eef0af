#pragma once
// The skin of a skinned control: its own picture, or while Uniform the picture it shares
// with the other Uniform instances of its class on this thread (UniformSkin). A new
// control is Uniform and brings the library's default skin while no skin is shared; a
// loaded one brings its saved skin while no skin is shared, and keeps it as its own when it
// is not Uniform.
#include <ocidl.h>

#include <functional>

#include "ComRef.h"
#include "UniformSkin.h"

namespace albrix {

class ControlSkin final : private UniformSkin::Member {
 public:
  // replaced: the shared picture was replaced (a Skin put of any Uniform instance).
  // A member of the shared skin from creation (Uniform is on by default), so a skin put
  // before InitNew or Load is counted and released with the last member.
  explicit ControlSkin(std::function<void(IPicture*)> replaced) : replaced_(std::move(replaced)) {
    UniformSkin::Join(*this, nullptr);
  }
  ~ControlSkin() { Drop(); }

  IPicture* Current() const { return uniform_ ? UniformSkin::Picture() : own_.get(); }
  bool Uniform() const { return uniform_; }

  // A new control: Uniform, counted in with the default skin when it is the first.
  void InitNew();
  // A loaded control: uniform as saved, the skin saved under "Skin" by the rules above.
  void Read(IPropertyBag* bag, bool uniform);
  // Saves the current skin under "Skin" unless it is the default one.
  void Write(IPropertyBag* bag) const;
  // The Skin put: nullptr puts back the default skin; false (nothing changes) for a
  // picture that is not a bitmap.
  bool Put(IPictureDisp* value);
  // Switches between the own and the shared picture; nothing when it is so already.
  void SetUniform(bool uniform);
  // Lets go of both pictures (termination, or before a second load).
  void Drop();

 private:
  void SharedSkinReplaced(IPicture* picture) override {
    if (replaced_) replaced_(picture);
  }

  std::function<void(IPicture*)> replaced_;
  ComRef<IPicture> own_;
  bool uniform_ = true;
};

}  // namespace albrix
