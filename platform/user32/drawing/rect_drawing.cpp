// Rectangles drawn with brushes: filled, framed, inverted, and the dotted focus frame.
#include <win32/user.h>

#include "user32/drawing/paint_support.h"

namespace {

// The brush of the focus frame: every other pixel, like a chessboard, with the pixels
// whose coordinates add up to an even number inverted.
HBRUSH DotBrush() {
    static const HBRUSH brush = [] {
        const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH made = CreatePatternBrush(bitmap);
        DeleteObject(bitmap);
        return made;
    }();
    return brush;
}

}  // namespace

extern "C" int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    if (!lprc) return FALSE;
    return w95::PaintWithBrush(hDC, *lprc, w95::ResolveBrush(hbr), PATCOPY);
}

extern "C" int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    if (!lprc) return FALSE;
    if (IsRectEmpty(lprc)) return TRUE;
    return w95::PaintFrame(hDC, *lprc, w95::ResolveBrush(hbr), PATCOPY);
}

extern "C" BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc) {
    if (!lprc) return FALSE;
    return PatBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, DSTINVERT);
}

extern "C" BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
    if (!lprc) return FALSE;
    if (IsRectEmpty(lprc)) return TRUE;
    // The pattern's black bits keep the pixel and its white ones invert it, whatever
    // colours the DC holds; drawing the frame twice takes it away again.
    const COLORREF text = SetTextColor(hDC, RGB(0, 0, 0));
    const COLORREF background = SetBkColor(hDC, RGB(255, 255, 255));
    const BOOL drawn = w95::PaintFrame(hDC, *lprc, DotBrush(), PATINVERT);
    SetTextColor(hDC, text);
    SetBkColor(hDC, background);
    return drawn;
}
