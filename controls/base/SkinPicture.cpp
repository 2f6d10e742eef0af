#include "SkinPicture.h"

#include <olectl.h>

#include "Module.h"

namespace albrix {

constexpr int kDefaultSkin = 101;

ComRef<IPicture> LoadDefaultSkin() { return LoadBitmapPicture(kDefaultSkin); }

ComRef<IPicture> LoadBitmapPicture(int resource) {
  ComRef<IPicture> picture;
  HBITMAP bitmap = LoadBitmapW(Module::Instance(), MAKEINTRESOURCEW(resource));
  if (!bitmap) return picture;
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, picture.put_void()))) DeleteObject(bitmap);
  return picture;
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
  ComRef<IPicture> picture;
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(bag->Read(name, &v, nullptr)) && (V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) &&
      V_UNKNOWN(&v))
    V_UNKNOWN(&v)->QueryInterface(IID_IPicture, picture.put_void());
  VariantClear(&v);
  return picture;
}

void WritePicture(IPropertyBag* bag, const wchar_t* name, IPicture* picture) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  if (picture) picture->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v)));
  bag->Write(name, &v);
  VariantClear(&v);
}

HRESULT GivePicture(IPicture* picture, IPictureDisp** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return picture ? picture->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(out)) : S_OK;
}

}  // namespace albrix
