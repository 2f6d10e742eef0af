// The shared skin of the Uniform instances of this thread, counted by its members.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "OleApartment.h"
#include "SkinPicture.h"
#include "TestPictures.h"
#include "UniformSkin.h"

namespace albrix::test {
namespace {

// GetObjectW returns 0 once a handle no longer names a GDI object, which tells whether the bitmap
// was deleted.
bool BitmapExists(HANDLE bitmap) {
  BITMAP info{};
  return GetObjectW(bitmap, sizeof info, &info) != 0;
}

ComRef<IPicture> Picture(int size) {
  return BitmapPicture(size, size, RGB(1, 2, 3)).As<IPicture>(IID_IPicture);
}

// Records each bitmap it is told about and whether the old bitmap still existed at that moment.
struct Member : UniformSkin::Member {
  void SharedSkinReplaced(IPicture* picture) override {
    told.push_back(BitmapOf(picture));
    oldStillThere = oldBitmap && BitmapExists(oldBitmap);
  }
  std::vector<HBITMAP> told;
  HANDLE oldBitmap = nullptr;
  bool oldStillThere = false;
};

TEST(UniformSkinTest, FirstMemberBringsThePictureAndTheLastReleasesIt) {
  OleApartment ole;
  Member first, second;
  ComRef<IPicture> picture = Picture(64);
  const HANDLE bitmap = PictureHandle(picture.get());
  UniformSkin::Join(first, picture.get());
  UniformSkin::Join(second, Picture(80).get());  // not the first: its picture is not taken
  UniformSkin::Join(second, nullptr);             // already in: not counted twice
  // After this the skin holds the only reference to the first picture.
  picture.reset();
  EXPECT_EQ(2, UniformSkin::Count());
  EXPECT_EQ(bitmap, PictureHandle(UniformSkin::Picture()));
  UniformSkin::Leave(first);
  // A second Leave of the same member must leave the count at 1.
  UniformSkin::Leave(first);
  EXPECT_EQ(1, UniformSkin::Count());
  EXPECT_TRUE(BitmapExists(bitmap));
  UniformSkin::Leave(second);
  EXPECT_EQ(0, UniformSkin::Count());
  EXPECT_EQ(nullptr, UniformSkin::Picture());
  // The last Leave releases the picture, and with it its bitmap.
  EXPECT_FALSE(BitmapExists(bitmap));
}

TEST(UniformSkinTest, ReplacingTellsEveryMemberBeforeTheOldPictureGoes) {
  OleApartment ole;
  Member first, second;
  {
    ComRef<IPicture> old = Picture(64);
    UniformSkin::Join(first, old.get());
    UniformSkin::Join(second, nullptr);
    first.oldBitmap = second.oldBitmap = PictureHandle(old.get());
  }
  ComRef<IPicture> replacement = Picture(80);
  UniformSkin::Replace(replacement.get());
  const HBITMAP bitmap = BitmapOf(replacement.get());
  EXPECT_EQ(std::vector<HBITMAP>{bitmap}, first.told);
  EXPECT_EQ(std::vector<HBITMAP>{bitmap}, second.told);
  EXPECT_TRUE(first.oldStillThere);
  EXPECT_TRUE(second.oldStillThere);
  // After Replace returns, the old bitmap must be gone, while every member already saw it still
  // present.
  EXPECT_FALSE(BitmapExists(first.oldBitmap)) << "released once every member has the new one";
  UniformSkin::Leave(first);
  UniformSkin::Leave(second);
}

}  // namespace
}  // namespace albrix::test
