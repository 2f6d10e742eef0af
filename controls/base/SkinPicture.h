#pragma once
// Pictures of the skinned controls: the default skin of the library, the bitmap inside a
// picture, and pictures kept in a property bag.
#include <ocidl.h>

#include <optional>
#include <utility>

#include "ComRef.h"

namespace albrix {

// The bitmap resource of this library that is its default skin.
constexpr int kDefaultSkinBitmap = 101;

// Bitmap resource kDefaultSkinBitmap of this library (the default skin).
ComRef<IPicture> LoadDefaultSkin();
// Any bitmap resource of this library as a new picture that owns it (nothing when missing).
ComRef<IPicture> LoadBitmapPicture(int resource);
// Whether a picture shows exactly the library's default skin (a property left at its default
// is not saved).
bool IsDefaultSkin(IPicture* picture);
// The bitmap of a picture of type bitmap, nullptr for anything else.
HBITMAP BitmapOf(IPicture* picture);
// The picture's type (PICTYPE_*), PICTYPE_UNINITIALIZED when there is none.
short PictureType(IPicture* picture);
// A picture saved under name, or nothing.
ComRef<IPicture> ReadPicture(IPropertyBag* bag, const wchar_t* name);
// The same, told apart from a bag that holds no value for name (no value at all).
std::optional<ComRef<IPicture>> ReadSavedPicture(IPropertyBag* bag, const wchar_t* name);
void WritePicture(IPropertyBag* bag, const wchar_t* name, IPicture* picture);
// The picture's size in screen pixels (0 x 0 for none).
SIZE PicturePixels(IPicture* picture);
// Draws the whole picture unscaled with its top-left corner at (x, y).
void RenderPicture(HDC dc, IPicture* picture, int x, int y);
// The picture as the automation object a property hands out (nullptr for none).
HRESULT GivePicture(IPicture* picture, IPictureDisp** out);

// A picture property whose default is a bitmap of the library, made when first asked for:
// a control placed or loaded without a picture of its own makes none until it draws with
// the picture or hands it out, however often it is reset to its default meanwhile.
class LibraryPicture {
 public:
  explicit LibraryPicture(int resource) : resource_(resource) {}

  void SetDefault() {
    picture_.reset();
    default_ = true;
  }
  // A picture of the control's own (nullptr: none).
  void Set(ComRef<IPicture> picture) {
    picture_ = std::move(picture);
    default_ = false;
  }
  IPicture* Get() const {
    if (default_ && !picture_) picture_ = LoadBitmapPicture(resource_);
    return picture_.get();
  }

 private:
  int resource_;
  bool default_ = true;
  mutable ComRef<IPicture> picture_;
};

}  // namespace albrix
