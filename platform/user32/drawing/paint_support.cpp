// Drawing steps shared by USER32's drawing functions.
#include "user32/drawing/paint_support.h"

namespace w95 {

// Values from 1 to COLOR_INFOBK + 1 are colour numbers: COLOR_BTNFACE + 1 is 16 and gives the
// brush of colour 15. Null and real handles pass through unchanged.
HBRUSH ResolveBrush(HBRUSH brush) {
    const auto value = reinterpret_cast<ULONG_PTR>(brush);
    return value > 0 && value <= COLOR_INFOBK + 1 ? GetSysColorBrush(static_cast<int>(value) - 1) : brush;
}

BOOL PaintWithBrush(HDC dc, const RECT& rect, HBRUSH brush, DWORD rop) {
    HGDIOBJ previous = SelectObject(dc, brush);
    // A null result means the brush was not selected, so there is nothing to paint with or put
    // back.
    if (!previous) return FALSE;
    const BOOL painted = PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, rop);
    SelectObject(dc, previous);
    return painted;
}

BOOL PaintFrame(HDC dc, const RECT& rect, HBRUSH brush, DWORD rop) {
    HGDIOBJ previous = SelectObject(dc, brush);
    if (!previous) return FALSE;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    PatBlt(dc, rect.left, rect.top, width, 1, rop);
    if (height > 1) PatBlt(dc, rect.left, rect.bottom - 1, width, 1, rop);
    // The sides leave out the top and bottom rows. With an inverting rop such as PATINVERT, a
    // corner painted twice would return to its old colour.
    if (height > 2) {
        PatBlt(dc, rect.left, rect.top + 1, 1, height - 2, rop);
        if (width > 1) PatBlt(dc, rect.right - 1, rect.top + 1, 1, height - 2, rop);
    }
    SelectObject(dc, previous);
    return TRUE;
}

void FillWithSysColor(HDC dc, const RECT& rect, int colorIndex) {
    PaintWithBrush(dc, rect, GetSysColorBrush(colorIndex), PATCOPY);
}

}  // namespace w95
