/*
 * Maps mouse-pointer kinds to cursors and keeps a surface's kind and custom icon, reading and
 * writing both in a property bag. Kinds 1 to 15 load a standard system cursor from the table. Kind
 * 99 uses the icon's handle when the picture is an icon. Kind 0 gives no cursor, and SetCursorFor
 * then reports false.
 */
#include "MousePointer.h"

#include "SkinPicture.h"

namespace albrix {
namespace {

// By kind, from 1; kind 4 is the icon cursor, kind 5 the four-way size cursor.
const LPCSTR kShapes[] = {IDC_ARROW,  IDC_CROSS,   IDC_IBEAM,    IDC_ICON,    IDC_SIZEALL,
                           IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE,  IDC_UPARROW,
                           IDC_WAIT,   IDC_NO,      IDC_APPSTARTING, IDC_HELP, IDC_SIZEALL};
constexpr long kShapeCount = sizeof kShapes / sizeof kShapes[0];

}  // namespace

// Zero is valid even though it has no table entry; it stands for the default cursor.
bool ValidMousePointer(long kind) { return (kind >= 0 && kind <= kShapeCount) || kind == kCustomPointer; }

HCURSOR CursorFor(long kind, IPicture* icon) {
  // Kinds count from 1, so kind 1 reads kShapes[0].
  if (kind >= 1 && kind <= kShapeCount) return LoadCursorA(nullptr, kShapes[kind - 1]);
  OLE_HANDLE handle = 0;
  short type = 0;
  if (kind == kCustomPointer && icon && SUCCEEDED(icon->get_Type(&type)) && type == PICTYPE_ICON &&
      SUCCEEDED(icon->get_Handle(&handle)))
    return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(handle));
  return nullptr;
}

bool SurfacePointer::SetKind(long kind) {
  if (!ValidMousePointer(kind)) return false;
  kind_ = kind;
  return true;
}

HRESULT SurfacePointer::GiveIcon(IPictureDisp** out) const { return GivePicture(icon_.get(), out); }

void SurfacePointer::SetIcon(IPictureDisp* icon) {
  ComRef<IPicture> picture;
  // A value that does not give IPicture leaves the icon empty instead of keeping the old one.
  if (icon) icon->QueryInterface(IID_IPicture, picture.put_void());
  icon_ = picture;
}

void SurfacePointer::Reset() {
  kind_ = 0;
  icon_.reset();
}

void SurfacePointer::ReadKind(IPropertyBag* bag) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = 0;
  const bool read = SUCCEEDED(bag->Read(L"MousePointer", &v, nullptr)) && V_VT(&v) == VT_I4;
  // A missing, non-integer or invalid saved kind falls back to 0.
  kind_ = read && ValidMousePointer(V_I4(&v)) ? V_I4(&v) : 0;
  VariantClear(&v);
}

void SurfacePointer::ReadIcon(IPropertyBag* bag) { icon_ = ReadPicture(bag, L"MouseIcon"); }

void SurfacePointer::WriteKind(IPropertyBag* bag) const {
  if (kind_ == 0) return;
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = kind_;
  bag->Write(L"MousePointer", &v);
}

void SurfacePointer::WriteIcon(IPropertyBag* bag) const {
  if (icon_) WritePicture(bag, L"MouseIcon", icon_.get());
}

bool SurfacePointer::SetCursorFor(LPARAM lp) const {
  // Only hits in the client area are handled; any other hit-test code returns false.
  if (LOWORD(lp) != HTCLIENT) return false;
  HCURSOR cursor = CursorFor(kind_, icon_.get());
  if (cursor) SetCursor(cursor);
  return cursor != nullptr;
}

}  // namespace albrix
