// Block transfers: PatBlt, BitBlt and StretchBlt with any ternary raster operation.
#include <algorithm>
#include <cstdlib>

#include "gdi32/drawing/raster_ops.h"
#include "gdi32/drawing/transfer.h"

using namespace w95;

namespace {

// Carries out block transfers along one shared path. BitBlt is a StretchBlt with equal extents,
// and StretchBlt looks at the raster operation first: one that needs no source goes to
// PaintPattern, as in PatBlt, and the source DC is not even looked up. With a source, equal
// extents without mirroring go to TransferPixels and the rest to StretchPixels.
BOOL PaintPattern(DeviceContext& dc, const RECT& area, BYTE table) {
    Painter painter(dc);
    // A DC that cannot be drawn on is no failure: nothing is painted and the caller still gets
    // TRUE.
    if (painter.CanDraw()) painter.Fill(area, BrushPattern::OfDc(dc), table);
    return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    const BYTE table = RopTable(rop);
    // PatBlt has no source DC to read from, so an operation that needs one is refused.
    if (RopUsesSource(table)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return PaintPattern(*dc, SurfaceArea(*dc, x, y, w, h), table);
}

extern "C" BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

extern "C" BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                  int ySrc, int wSrc, int hSrc, DWORD rop) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdcDest);
    if (!dc) return FALSE;
    const BYTE table = RopTable(rop);
    const RECT area = StretchArea(*dc, xDest, yDest, wDest, hDest);
    if (!RopUsesSource(table)) return PaintPattern(*dc, area, table);
    auto* source = LookUpGdiObject<DeviceContext>(hdcSrc);
    if (!source) return FALSE;
    if (!source->Surface()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const PixelSurface& pixels = *source->Surface();
    const BlitSource conversion = SourceFor(*dc, *source, pixels, 0, 0);
    const POINT corner = source->ToSurface(POINT{StretchStart(xSrc, wSrc), StretchStart(ySrc, hSrc)});
    // Signs that agree cancel out: widths of -10 and -10 do not mirror and can still take the
    // unscaled path, while 10 and -10 do mirror.
    const bool mirrorX = (wDest < 0) != (wSrc < 0), mirrorY = (hDest < 0) != (hSrc < 0);
    if (std::abs(wDest) == std::abs(wSrc) && std::abs(hDest) == std::abs(hSrc) && !mirrorX && !mirrorY)
        return TransferPixels(*dc, area, pixels, corner, conversion, table);
    // The rectangle is built from absolute extents, so direction is carried by the mirror flags
    // alone.
    const ScaledSource scaled{
        &pixels, {corner.x, corner.y, corner.x + std::abs(wSrc), corner.y + std::abs(hSrc)}, mirrorX, mirrorY};
    return StretchPixels(*dc, area, scaled, conversion, table);
}
