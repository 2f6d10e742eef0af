/*
 * Supplies the picture and font plumbing of the album's controls. It makes empty and cursor
 * pictures, reads a picture's type and handle, and turns fonts into FontSpec values or private
 * clones. It also reads property-bag entries that hold either an object or a resource reference.
 * Handles read from a picture stay owned by that picture.
 */
#include "ControlObjects.h"

#include "Picture.h"

namespace albrix {

// If creation fails, the returned reference is empty.
ComRef<IPictureDisp> EmptyPicture() {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_NONE;
  ComRef<IPictureDisp> picture;
  OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.put_void());
  return picture;
}

// Properties that go through this hold an empty picture instead of null.
ComRef<IPictureDisp> PictureOrEmpty(IPictureDisp* picture) {
  return picture ? ComRef<IPictureDisp>(picture) : EmptyPicture();
}

// fOwn is FALSE, so releasing the picture leaves the cursor alive. A null cursor gives no picture
// at all.
ComRef<IPictureDisp> CursorPicture(HCURSOR cursor) {
  if (!cursor) return {};
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_ICON;
  desc.icon.hicon = cursor;
  ComRef<IPictureDisp> picture;
  OleCreatePictureIndirect(&desc, IID_IPictureDisp, FALSE, picture.put_void());
  return picture;
}

// The type starts as PICTYPE_NONE, so a null picture, a non-IPicture object or a failed get_Type
// all read as none.
short PictureType(IPictureDisp* picture) {
  short type = PICTYPE_NONE;
  ComRef<IPicture> p = ComRef<IPictureDisp>(picture).As<IPicture>(IID_IPicture);
  if (p) p->get_Type(&type);
  return type;
}

// The pointer a picture gives: an icon or cursor; none for anything else.
HCURSOR PointerOf(IPictureDisp* picture) {
  ComRef<IPicture> p = ComRef<IPictureDisp>(picture).As<IPicture>(IID_IPicture);
  OLE_HANDLE handle = 0;
  // The type is checked before the handle is read, so only icon handles come back. The 32-bit
  // OLE_HANDLE is widened through UINT_PTR into a pointer-sized handle.
  if (!p || PictureType(picture) != PICTYPE_ICON || FAILED(p->get_Handle(&handle))) return nullptr;
  return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(handle));
}

// Each attribute is read on its own, and a failed getter leaves that FontSpec default in place.
// The size is a CY fixed-point value scaled by 10000, so 120000 becomes 12.0 points.
FontSpec SpecOf(IFontDisp* font) {
  FontSpec spec;
  ComRef<IFont> f = ComRef<IFontDisp>(font).As<IFont>(IID_IFont);
  if (!f) return spec;
  BSTR name = nullptr;
  if (SUCCEEDED(f->get_Name(&name)) && name) spec.name.assign(name, SysStringLen(name));
  // SysFreeString accepts null, so this runs even when get_Name failed.
  SysFreeString(name);
  CY size{};
  if (SUCCEEDED(f->get_Size(&size))) spec.size = size.int64 / 10000.0;
  BOOL flag = FALSE;
  if (SUCCEEDED(f->get_Bold(&flag))) spec.bold = flag;
  if (SUCCEEDED(f->get_Italic(&flag))) spec.italic = flag;
  if (SUCCEEDED(f->get_Underline(&flag))) spec.underline = flag;
  return spec;
}

// Clone makes a separate font object. A null font, one without IFont, or a failed clone gives an
// empty reference.
ComRef<IFontDisp> CopyOfFont(IUnknown* font) {
  ComRef<IFont> source;
  ComRef<IFont> copy;
  if (font) font->QueryInterface(IID_IFont, source.put_void());
  if (!source || FAILED(source->Clone(copy.put()))) return {};
  return copy.As<IFontDisp>(IID_IFontDisp);
}

HBITMAP BitmapOf(IPictureDisp* picture) {
  ComRef<IPicture> p = ComRef<IPictureDisp>(picture).As<IPicture>(IID_IPicture);
  OLE_HANDLE handle = 0;
  if (!p || PictureType(picture) != PICTYPE_BITMAP || FAILED(p->get_Handle(&handle))) return nullptr;
  return reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
}

// A stored object takes precedence. A BSTR is copied out as a reference only when the caller
// passes somewhere to put it, and any other type or a failed Read gives nothing. VariantClear
// releases whatever Read put into the variant.
ComRef<IUnknown> ReadObject(IPropertyBag* bag, const wchar_t* name, std::wstring* reference) {
  VARIANT v;
  VariantInit(&v);
  ComRef<IUnknown> object;
  if (SUCCEEDED(bag->Read(name, &v, nullptr))) {
    if ((V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) && V_UNKNOWN(&v))
      object = V_UNKNOWN(&v);
    else if (V_VT(&v) == VT_BSTR && reference)
      reference->assign(V_BSTR(&v), SysStringLen(V_BSTR(&v)));
  }
  VariantClear(&v);
  return object;
}

// The order is: a saved object first, then a non-empty reference. The reference names a cursor
// resource when `pointer` is set and a picture resource otherwise.
ComRef<IPictureDisp> ReadPicture(IPropertyBag* bag, const wchar_t* name, bool pointer) {
  std::wstring reference;
  ComRef<IUnknown> object = ReadObject(bag, name, &reference);
  if (object) return object.As<IPictureDisp>(IID_IPictureDisp);
  if (reference.empty()) return {};
  if (pointer) return CursorPicture(CursorFromResource(reference));
  return ComRef<IPictureDisp>::Adopt(PictureFromResource(reference));
}

void WriteObject(IPropertyBag* bag, const wchar_t* name, IDispatch* object) {
  VARIANT v;
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = object;
  // The variant borrows `object` and is never cleared, so the call leaves the object's references
  // as they were.
  bag->Write(name, &v);
}

// The reference the ComRef holds is detached into *out for the caller. A null object gives null
// with S_OK.
HRESULT GiveObject(IPictureDisp* object, IPictureDisp** out) {
  if (!out) return E_POINTER;
  *out = ComRef<IPictureDisp>(object).detach();
  return S_OK;
}

HRESULT GiveObject(IFontDisp* object, IFontDisp** out) {
  if (!out) return E_POINTER;
  *out = ComRef<IFontDisp>(object).detach();
  return S_OK;
}

}  // namespace albrix
