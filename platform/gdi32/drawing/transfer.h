// Block transfers of pixels onto a DC, one to one or scaled: the common part of BitBlt,
// StretchBlt, StretchDIBits and SetDIBitsToDevice.
#pragma once
#include "gdi32/drawing/painter.h"

namespace w95 {

// The surface rectangle of a logical one given by a corner and a size of any sign.
RECT SurfaceArea(const DeviceContext& dc, int x, int y, int width, int height);
// The same for the scaling transfers, where a negative size mirrors and counts from the
// corner pixel itself: (width - 1, 0) with -width covers columns 0 to width - 1.
RECT StretchArea(const DeviceContext& dc, int x, int y, int width, int height);
// The first column (or row) such a transfer covers.
int StretchStart(int origin, int size);

// `area` (destination surface coordinates) becomes op(brush, pixels, destination), the
// pixels read from `pixels` starting at `pixelsCorner` for the area's top left corner and
// converted as `conversion` says (its surface and offsets are filled in here). Only the
// part where `pixels` has pixels is drawn. Fails only when memory runs out.
bool TransferPixels(DeviceContext& destination, const RECT& area, const PixelSurface& pixels, POINT pixelsCorner,
                    BlitSource conversion, BYTE table);

struct ScaledSource {
    const PixelSurface* pixels;
    RECT from;  // the rectangle of `pixels` that is scaled, left < right and top < bottom
    bool mirrorX;
    bool mirrorY;
};

// The same, with `source.from` scaled to `area`.
bool StretchPixels(DeviceContext& destination, const RECT& area, const ScaledSource& source, BlitSource conversion,
                   BYTE table);

}  // namespace w95
