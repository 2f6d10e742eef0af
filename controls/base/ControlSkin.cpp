#include "ControlSkin.h"

#include <olectl.h>

#include "SkinPicture.h"

namespace albrix {

namespace {
ComRef<IPicture> SavedSkin(IPropertyBag* bag) {
  ComRef<IPicture> skin = ReadPicture(bag, L"Skin");
  return skin ? skin : LoadDefaultSkin();
}
}  // namespace

void ControlSkin::InitNew() {
  Drop();
  uniform_ = true;
  UniformSkin::Join(*this, UniformSkin::Picture() ? nullptr : LoadDefaultSkin().get());
}

void ControlSkin::Read(IPropertyBag* bag, bool uniform) {
  Drop();
  uniform_ = uniform;
  if (!uniform)
    own_ = SavedSkin(bag);
  else if (!UniformSkin::Picture())  // only the first loaded instance's saved skin is shared
    UniformSkin::Join(*this, SavedSkin(bag).get());
  else
    UniformSkin::Join(*this, nullptr);
}

void ControlSkin::Write(IPropertyBag* bag) const {
  IPicture* skin = Current();
  if (skin && !IsDefaultSkin(skin)) WritePicture(bag, L"Skin", skin);
}

bool ControlSkin::Put(IPictureDisp* value) {
  ComRef<IPicture> picture;
  if (!value) {
    picture = LoadDefaultSkin();
  } else {
    value->QueryInterface(IID_IPicture, picture.put_void());
    if (PictureType(picture.get()) != PICTYPE_BITMAP) return false;
  }
  if (uniform_)
    UniformSkin::Replace(picture.get());  // every Uniform instance of the thread takes it now
  else
    own_ = picture;
  return true;
}

void ControlSkin::SetUniform(bool uniform) {
  if (uniform == uniform_) return;
  uniform_ = uniform;
  if (uniform) {
    // With no shared skin yet, this instance's own skin becomes it.
    UniformSkin::Join(*this, own_.get());
    own_.reset();
  } else {
    own_ = UniformSkin::Picture();  // a reference of its own to the same picture
    UniformSkin::Leave(*this);
  }
}

void ControlSkin::Drop() {
  UniformSkin::Leave(*this);
  own_.reset();
}

}  // namespace albrix
