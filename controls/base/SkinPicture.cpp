/*
 * Makes pictures from this library's bitmap resources and measures, draws, compares, reads and
 * writes them. Size and rendering convert the picture's HIMETRIC extent to screen pixels.
 * IsDefaultSkin compares 32-bit pixel rows of a picture's bitmap with a freshly loaded default
 * skin. The property-bag functions pass pictures as dispatch objects in VARIANTs.
 */
#include "SkinPicture.h"

#include <olectl.h>

#include <vector>

#include "Module.h"
#include "Rgb32Rows.h"

namespace albrix {

ComRef<IPicture> LoadDefaultSkin() { return LoadBitmapPicture(kDefaultSkinBitmap); }

ComRef<IPicture> LoadBitmapPicture(int resource) {
  ComRef<IPicture> picture;
  HBITMAP bitmap = LoadBitmapW(Module::Instance(), MAKEINTRESOURCEW(resource));
  if (!bitmap) return picture;
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  // The picture is made to own the bitmap, so the bitmap is deleted here only when the picture
  // could not be created; an empty picture is returned then.
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, picture.put_void()))) DeleteObject(bitmap);
  return picture;
}

SIZE PicturePixels(IPicture* picture) {
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  if (!picture || FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height))) return {0, 0};
  constexpr int kHimetricPerInch = 2540;
  HDC screen = GetDC(nullptr);
  // HIMETRIC counts 2540 units per inch, so a 2540 by 1270 picture at 96 dots per inch gives 96 by
  // 48 pixels.
  SIZE size{MulDiv(width, GetDeviceCaps(screen, LOGPIXELSX), kHimetricPerInch),
            MulDiv(height, GetDeviceCaps(screen, LOGPIXELSY), kHimetricPerInch)};
  ReleaseDC(nullptr, screen);
  return size;
}

void RenderPicture(HDC dc, IPicture* picture, int x, int y) {
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  if (!picture || FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height))) return;
  const SIZE size = PicturePixels(picture);
  // The source runs bottom-up in HIMETRIC.
  picture->Render(dc, x, y, size.cx, size.cy, 0, height, width, -height, nullptr);
}

namespace {
// The pixels of a bitmap as 32-bit rows, with its size; empty when it has none.
std::vector<DWORD> PixelsOf(HBITMAP bitmap, SIZE& size) {
  BITMAP info{};
  std::vector<DWORD> pixels;
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return pixels;
  size = SIZE{info.bmWidth, info.bmHeight};
  // Both bitmaps are read in the same top-down 32-bit layout, so their vectors compare directly,
  // pixel for pixel.
  BITMAPINFO format = Rgb32Rows(info.bmWidth, info.bmHeight);
  pixels.resize(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // A partial read counts as no pixels, which IsDefaultSkin treats as not the default.
  if (rows != info.bmHeight) pixels.clear();
  return pixels;
}
}  // namespace

bool IsDefaultSkin(IPicture* picture) {
  // The default is loaded anew on each call and released on return.
  ComRef<IPicture> fallback = LoadDefaultSkin();
  SIZE size{}, defaultSize{};
  const std::vector<DWORD> pixels = PixelsOf(BitmapOf(picture), size);
  const std::vector<DWORD> defaultPixels = PixelsOf(BitmapOf(fallback.get()), defaultSize);
  // An unreadable picture never counts as the default, even when the default itself fails to load
  // too.
  return !pixels.empty() && size.cx == defaultSize.cx && size.cy == defaultSize.cy && pixels == defaultPixels;
}

short PictureType(IPicture* picture) {
  short type = PICTYPE_UNINITIALIZED;
  if (!picture || FAILED(picture->get_Type(&type))) return PICTYPE_UNINITIALIZED;
  return type;
}

HBITMAP BitmapOf(IPicture* picture) {
  OLE_HANDLE handle = 0;
  if (PictureType(picture) != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle))) return nullptr;
  return reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
}

ComRef<IPicture> ReadPicture(IPropertyBag* bag, const wchar_t* name) {
  std::optional<ComRef<IPicture>> saved = ReadSavedPicture(bag, name);
  return saved ? *saved : ComRef<IPicture>();
}

std::optional<ComRef<IPicture>> ReadSavedPicture(IPropertyBag* bag, const wchar_t* name) {
  VARIANT v;
  VariantInit(&v);
  // Asked for an object, a bag that keeps a picture as a reference (a window's design data
  // names a resource of its program) hands over the picture itself.
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = nullptr;
  // Only a failed Read means no value; a value that is not a picture comes back as an empty
  // picture inside the optional.
  if (FAILED(bag->Read(name, &v, nullptr))) return std::nullopt;
  ComRef<IPicture> picture;
  if ((V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) && V_UNKNOWN(&v))
    V_UNKNOWN(&v)->QueryInterface(IID_IPicture, picture.put_void());
  VariantClear(&v);
  return picture;
}

void WritePicture(IPropertyBag* bag, const wchar_t* name, IPicture* picture) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = nullptr;  // no picture: nothing, not what was in memory
  // Write receives a dispatch reference, which VariantClear then releases.
  if (picture) picture->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v)));
  bag->Write(name, &v);
  VariantClear(&v);
}

HRESULT GivePicture(IPicture* picture, IPictureDisp** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A null picture still succeeds, with *out left null.
  return picture ? picture->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(out)) : S_OK;
}

}  // namespace albrix
