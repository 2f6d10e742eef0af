#pragma once
// Pictures for control tests: skins of any size, an icon, and the skin property
// handed to a control by reference, as a host assigns an object property.
#include <windows.h>
#include <olectl.h>

#include "ComRef.h"
#include "DispatchCalls.h"

namespace albrix::test {

// A picture that owns the bitmap.
inline ComRef<IPictureDisp> OwningPicture(HBITMAP bitmap) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  ComRef<IPictureDisp> picture;
  OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.put_void());
  return picture;
}

// A bitmap picture of width x height filled with one colour; the picture owns the bitmap.
inline ComRef<IPictureDisp> BitmapPicture(int width, int height, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return OwningPicture(bitmap);
}

inline ComRef<IPictureDisp> IconPicture() {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_ICON;
  desc.icon.hicon = LoadIcon(nullptr, IDI_APPLICATION);
  ComRef<IPictureDisp> picture;
  OleCreatePictureIndirect(&desc, IID_IPictureDisp, FALSE, picture.put_void());
  return picture;
}

inline HANDLE PictureHandle(IUnknown* picture) {
  ComRef<IPicture> p;
  if (picture) picture->QueryInterface(IID_IPicture, p.put_void());
  OLE_HANDLE handle = 0;
  if (p) p->get_Handle(&handle);
  return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle));
}

// Assigns an object property (nullptr for none), as a host's Set does.
inline CallResult PutRef(IDispatch* object, DISPID id, IDispatch* value) {
  Variant v;
  v.vt = VT_DISPATCH;
  v.pdispVal = value;
  if (value) value->AddRef();
  return Invoke(object, id, DISPATCH_PROPERTYPUTREF, &v, 1, nullptr);
}

// The skin a control hands out.
inline ComRef<IDispatch> GetPicture(IDispatch* object, DISPID id) {
  Variant v;
  Get(object, id, v);
  ComRef<IDispatch> picture(v.vt == VT_DISPATCH ? v.pdispVal : nullptr);
  return picture;
}

// Calls a method with one by-reference long argument.
inline CallResult CallWithLongRef(IDispatch* object, DISPID id, long& value) {
  Variant v;
  v.vt = VT_I4 | VT_BYREF;
  v.plVal = &value;
  CallResult call = Invoke(object, id, DISPATCH_METHOD, &v, 1, nullptr);
  v.vt = VT_EMPTY;
  return call;
}

}  // namespace albrix::test
