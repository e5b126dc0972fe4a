// DrawEdge: the 3D borders of Windows 95, an outer and an inner ring of one pixel each.
// Each ring has a colour for its top and left sides and one for its bottom and right
// sides; the bottom and right ones run the whole length, so the corners at the top right
// and bottom left take the bottom-right colour.
#include <win32/user.h>

#include "user32/drawing/paint_support.h"

namespace {

struct RingColors {
    int topLeft;
    int bottomRight;
};

// The colours of a ring for its raised or sunken kind; BF_SOFT swaps the light shades.
RingColors ColorsOf(UINT edge, bool outer, UINT flags) {
    const bool soft = (flags & BF_SOFT) != 0;
    if (flags & BF_MONO) return {outer ? COLOR_WINDOWFRAME : COLOR_WINDOW, outer ? COLOR_WINDOWFRAME : COLOR_WINDOW};
    if (flags & BF_FLAT) return {outer ? COLOR_BTNSHADOW : COLOR_BTNFACE, outer ? COLOR_BTNSHADOW : COLOR_BTNFACE};
    const bool raised = outer ? (edge & BDR_RAISEDOUTER) != 0 : (edge & BDR_RAISEDINNER) != 0;
    if (outer)
        return raised ? RingColors{soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                      : RingColors{soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT};
    return raised ? RingColors{soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW}
                  : RingColors{soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// Draws one ring on the sides the flags name and moves those sides inwards.
void DrawRing(HDC dc, RECT& rect, RingColors colors, UINT flags) {
    const RECT r = rect;
    if (flags & BF_BOTTOM) w95::FillWithSysColor(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colors.bottomRight);
    if (flags & BF_RIGHT) w95::FillWithSysColor(dc, {r.right - 1, r.top, r.right, r.bottom}, colors.bottomRight);
    const LONG topRight = (flags & BF_RIGHT) ? r.right - 1 : r.right;
    const LONG leftBottom = (flags & BF_BOTTOM) ? r.bottom - 1 : r.bottom;
    if (flags & BF_TOP) w95::FillWithSysColor(dc, {r.left, r.top, topRight, r.top + 1}, colors.topLeft);
    if (flags & BF_LEFT) w95::FillWithSysColor(dc, {r.left, r.top, r.left + 1, leftBottom}, colors.topLeft);
    if (flags & BF_LEFT) ++rect.left;
    if (flags & BF_TOP) ++rect.top;
    if (flags & BF_RIGHT) --rect.right;
    if (flags & BF_BOTTOM) --rect.bottom;
}

}  // namespace

extern "C" BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    if (!qrc) return FALSE;
    RECT inside = *qrc;
    if (edge & BDR_OUTER) DrawRing(hdc, inside, ColorsOf(edge, true, grfFlags), grfFlags);
    if (edge & BDR_INNER) DrawRing(hdc, inside, ColorsOf(edge, false, grfFlags), grfFlags);
    if ((grfFlags & BF_MIDDLE) && !IsRectEmpty(&inside))
        w95::FillWithSysColor(hdc, inside, (grfFlags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    if (grfFlags & BF_ADJUST) *qrc = inside;
    return TRUE;
}
