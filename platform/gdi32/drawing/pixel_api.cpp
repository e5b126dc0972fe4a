// Single pixels.
#include "gdi32/drawing/painter.h"
#include "gdi32/drawing/raster_ops.h"

using namespace w95;

// Returns the colour read back from the surface after plotting, which need not equal `color`. The
// table is fixed to kPatCopy, so the DC's rop2 plays no part.
extern "C" COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    const POINT at = dc->ToSurface(POINT{x, y});
    // Surface() dereferences a pointer that may be null, so both tests must precede any pixel
    // access.
    if (!painter.CanDraw() || !painter.Visible(at.x, at.y)) return CLR_INVALID;
    painter.Plot(at.x, at.y, dc->PixelOf(color), kPatCopy);
    return ColorRefFromPixel(painter.Surface().At(at.x, at.y));
}

// Takes its success from SetPixel's return value, which also does the locking and handle lookup.
extern "C" BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

extern "C" COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    const POINT at = dc->ToSurface(POINT{x, y});
    if (!painter.CanDraw() || !painter.Visible(at.x, at.y)) return CLR_INVALID;
    return ColorRefFromPixel(painter.Surface().At(at.x, at.y));
}
