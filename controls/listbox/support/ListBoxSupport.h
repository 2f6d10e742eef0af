#pragma once
// The list drawing helpers: the masked blit of one skin cell from a picture, the text-height
// query, and the row helpers that paint a row's background and its focus mark in the four
// focus styles. Plain GDI calls; every object a helper makes is freed before it returns.
// Colours are plain red-green-blue values, except that DrawItemBack and DrawSelectedItemBack
// fill through FillSolid (which translates system colours).
#include <windows.h>
#include <ocidl.h>

#include "ThemeHandle.h"

namespace albrix {

// The focus styles (vmLBFocusStyleConst).
enum FocusStyle : long { kFocusStand = 0, kFocusRectangle = 1, kFocusLine = 2, kFocusNone = 3 };

// Draws the width x height cell at (sourceX, sourceY) of a bitmap picture at (x, y), the mask
// colour left transparent. Any picture that is not a bitmap draws nothing.
void DrawTransparent(HDC target, long x, long y, long width, long height, IPicture* picture, long sourceX,
                     long sourceY, COLORREF maskColour);

// tmAveCharWidth and tmHeight of a device context's font, or of a window's font (WM_GETFONT)
// when the handle is a window. False when the metrics cannot be had.
bool GetTextHeight(HANDLE handle, long& averageWidth, long& height);

// A rectangle framed with a 1-pixel solid pen and filled with a solid brush.
void DrawRectangle(HDC dc, COLORREF pen, COLORREF brush, const RECT& rect);
// The background of a list box drawn with the visual style: the style's list box border
// (class "Listbox" opened on the window) when a style is active, a frame in the active
// caption colour when the style has no such class, and without a style the window colour
// in a sunken edge.
void DrawThemedListBack(HDC dc, const RECT& rect, HWND window);
// The visual style's check boxes (class "button", opened without a window); none while no
// style is active.
ThemeHandle OpenCheckBoxTheme();
// A check box of that style into the rectangle: checked or not, normal or disabled.
void DrawThemedCheck(HDC dc, const RECT& rect, HTHEME checkBoxTheme, bool checked, bool disabled);
// Focus mark Line: 1-pixel lines at the top row and on the last row, from left - 1 to right.
void DrawFocusLines(HDC dc, COLORREF colour, const RECT& rect);
// Focus mark Stand: single-pixel dots at odd coordinates, the top row one pixel above.
void DrawDotRect(HDC dc, const RECT& rect, COLORREF colour);

// Background and focus mark of an unselected and a selected row. The rectangle is widened
// while they draw and comes back unchanged.
void DrawItemBack(HDC dc, RECT& rect, long focusStyle, OLE_COLOR back, COLORREF mark, bool focused);
void DrawSelectedItemBack(HDC dc, RECT& rect, long focusStyle, OLE_COLOR highlight, COLORREF mark, bool focused);

}  // namespace albrix
