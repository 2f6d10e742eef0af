/*
 * Holds a list control's two skin slots and answers each one from its own pictures or, while
 * Uniform, from UniformSkin's slots shared on the thread. InitNew and Read fill only the shared
 * slots that are still empty. Put replaces a shared slot for every member. SetUniform moves
 * pictures between the own set and the shared set, and Drop leaves the shared set and releases the
 * own pictures.
 */
#include "SkinPair.h"

#include <olectl.h>

#include "SkinPicture.h"

namespace albrix {

SkinPair::SkinPair(Slot first, Slot second, std::function<void(int slot)> replaced)
    : slots_{first, second}, replaced_(std::move(replaced)) {
  UniformSkin::Join(*this, nullptr);
}

IPicture* SkinPair::Current(int slot) const { return uniform_ ? UniformSkin::Picture(slot) : own_[slot].get(); }

void SkinPair::InitNew() {
  Drop();
  uniform_ = true;
  // The first instance to bring a picture sets each shared slot.
  ComRef<IPicture> defaults[UniformSkin::kSlots];
  // Defaults are loaded only for shared slots that are still empty; the other entries stay null
  // when passed to Join.
  for (int slot = 0; slot < UniformSkin::kSlots; ++slot)
    if (!UniformSkin::Picture(slot)) defaults[slot] = LoadBitmapPicture(slots_[slot].resource);
  UniformSkin::Join(*this, defaults[0].get(), defaults[1].get());
}

void SkinPair::Read(IPropertyBag* bag, bool uniform) {
  Drop();
  uniform_ = uniform;
  // With Uniform only the first instance's saved skins become the shared ones.
  ComRef<IPicture> saved[UniformSkin::kSlots];
  for (int slot = 0; slot < UniformSkin::kSlots; ++slot)
    if (!uniform || !UniformSkin::Picture(slot)) {
      saved[slot] = ReadPicture(bag, slots_[slot].key);
      if (PictureType(saved[slot].get()) != PICTYPE_BITMAP) saved[slot] = LoadBitmapPicture(slots_[slot].resource);
    }
  if (uniform)
    UniformSkin::Join(*this, saved[0].get(), saved[1].get());
  else
    for (int slot = 0; slot < UniformSkin::kSlots; ++slot) own_[slot] = saved[slot];
}

void SkinPair::Write(IPropertyBag* bag, int slot) const { WritePicture(bag, slots_[slot].key, Current(slot)); }

bool SkinPair::Put(IPictureDisp* value, int slot) {
  ComRef<IPicture> picture;
  if (!value) {
    picture = LoadBitmapPicture(slots_[slot].resource);
  } else {
    value->QueryInterface(IID_IPicture, picture.put_void());
    // A value that gives no IPicture has type PICTYPE_UNINITIALIZED, so it is refused as well.
    if (PictureType(picture.get()) != PICTYPE_BITMAP) return false;
  }
  if (uniform_)
    UniformSkin::Replace(picture.get(), slot);  // every Uniform instance of the thread takes it now
  else
    own_[slot] = picture;
  return true;
}

void SkinPair::SetUniform(bool uniform) {
  if (uniform == uniform_) return;
  uniform_ = uniform;
  if (uniform) {
    // With no shared skins yet, this instance's own become them.
    UniformSkin::Join(*this, own_[0].get(), own_[1].get());
    // The own pictures are let go once shared, because Current does not read them while Uniform.
    for (ComRef<IPicture>& own : own_) own.reset();
  } else {
    // The shared pictures are copied before leaving, since the last member to leave releases them.
    for (int slot = 0; slot < UniformSkin::kSlots; ++slot) own_[slot] = UniformSkin::Picture(slot);
    UniformSkin::Leave(*this);
  }
}

void SkinPair::Drop() {
  UniformSkin::Leave(*this);
  for (ComRef<IPicture>& own : own_) own.reset();
}

}  // namespace albrix
