#include "MousePointer.h"

namespace albrix {
namespace {

// By kind, from 1; kind 4 is the icon cursor, kind 5 the four-way size cursor.
const LPCSTR kShapes[] = {IDC_ARROW,  IDC_CROSS,   IDC_IBEAM,    IDC_ICON,    IDC_SIZEALL,
                           IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE,  IDC_UPARROW,
                           IDC_WAIT,   IDC_NO,      IDC_APPSTARTING, IDC_HELP, IDC_SIZEALL};
constexpr long kShapeCount = sizeof kShapes / sizeof kShapes[0];

}  // namespace

bool ValidMousePointer(long kind) { return (kind >= 0 && kind <= kShapeCount) || kind == kCustomPointer; }

HCURSOR CursorFor(long kind, IPicture* icon) {
  if (kind >= 1 && kind <= kShapeCount) return LoadCursorA(nullptr, kShapes[kind - 1]);
  OLE_HANDLE handle = 0;
  short type = 0;
  if (kind == kCustomPointer && icon && SUCCEEDED(icon->get_Type(&type)) && type == PICTYPE_ICON &&
      SUCCEEDED(icon->get_Handle(&handle)))
    return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(handle));
  return nullptr;
}

bool SetCursorFor(LPARAM hitTest, long kind, IPicture* icon) {
  if (LOWORD(hitTest) != HTCLIENT) return false;
  HCURSOR cursor = CursorFor(kind, icon);
  if (!cursor) return false;
  SetCursor(cursor);
  return true;
}

}  // namespace albrix
