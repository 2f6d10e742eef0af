/*
 * Resolves design-data picture references of the form "#n" to resources in the program's own
 * module. The loaded bitmap is returned as a GDI bitmap, as an OLE picture object or as a shared
 * cursor.
 */
#include "Picture.h"

#include <olectl.h>

#include "DesignData.h"

namespace albrix {

namespace {
// Only "#" followed by a positive number names a resource: "#101" gives resource 101, while "#",
// "#0" and a reference without "#" give null.
const wchar_t* ResourceId(const std::wstring& ref) {
  if (ref.size() < 2 || ref[0] != L'#') return nullptr;
  long id = ParseLong(ref.substr(1), 0);
  return id > 0 ? MAKEINTRESOURCEW(id) : nullptr;
}
}  // namespace

GdiObject<HBITMAP> BitmapFromResource(const std::wstring& ref) {
  const wchar_t* id = ResourceId(ref);
  if (!id) return {};
  return GdiObject<HBITMAP>(
      static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), id, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

IPictureDisp* PictureFromResource(const std::wstring& ref) {
  const wchar_t* id = ResourceId(ref);
  HBITMAP bitmap = id ? static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), id, IMAGE_BITMAP, 0, 0,
                                                         LR_CREATEDIBSECTION))
                      : nullptr;
  if (!bitmap) return nullptr;
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  IPictureDisp* picture = nullptr;
  // The TRUE argument hands the bitmap to the picture, which deletes it on its last release.
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(&picture)))) {
    DeleteObject(bitmap);  // the picture did not take it over
    return nullptr;
  }
  return picture;
}

HCURSOR CursorFromResource(const std::wstring& ref) {
  const wchar_t* id = ResourceId(ref);
  // LR_SHARED leaves the cursor owned by the system, so callers do not destroy it.
  return id ? static_cast<HCURSOR>(LoadImageW(GetModuleHandleW(nullptr), id, IMAGE_CURSOR, 0, 0, LR_SHARED)) : nullptr;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  // A null bitmap, or one that GetObjectW cannot read, measures 0 by 0.
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

}  // namespace albrix
