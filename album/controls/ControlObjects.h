#pragma once
// Pictures and fonts of the album's controls: empty pictures, copies of fonts, and
// reading and writing them in property bags (objects, or "#n" resource references of
// design data).
#include <ocidl.h>
#include <olectl.h>

#include <string>

#include "ComRef.h"
#include "FontSpec.h"

namespace albrix {

ComRef<IPictureDisp> EmptyPicture();
// The picture given, or an empty picture for none.
ComRef<IPictureDisp> PictureOrEmpty(IPictureDisp* picture);
// A cursor resource as a picture that does not own it (shared resources are not destroyed).
ComRef<IPictureDisp> CursorPicture(HCURSOR cursor);
// The pointer a picture gives: an icon or cursor; none for anything else.
HCURSOR PointerOf(IPictureDisp* picture);
// PICTYPE_NONE for no picture.
short PictureType(IPictureDisp* picture);
// The bitmap of a bitmap picture; null for anything else.
HBITMAP BitmapOf(IPictureDisp* picture);

FontSpec SpecOf(IFontDisp* font);
// A font of the control's own: changes to the caller's font object do not reach it.
ComRef<IFontDisp> CopyOfFont(IUnknown* font);

// An object saved in the bag, or a resource reference ("#n") of design data.
ComRef<IUnknown> ReadObject(IPropertyBag* bag, const wchar_t* name, std::wstring* reference);
// A saved picture, a bitmap resource of the program, or a cursor resource when `pointer`.
ComRef<IPictureDisp> ReadPicture(IPropertyBag* bag, const wchar_t* name, bool pointer);
void WriteObject(IPropertyBag* bag, const wchar_t* name, IDispatch* object);

HRESULT GiveObject(IPictureDisp* object, IPictureDisp** out);
HRESULT GiveObject(IFontDisp* object, IFontDisp** out);

}  // namespace albrix
