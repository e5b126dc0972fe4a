// Block transfers onto a DC.
#include "gdi32/drawing/transfer.h"

#include <algorithm>
#include <memory>

#include "gdi32/drawing/stretch.h"

namespace w95 {
namespace {

// Rectangles that do not meet give one with left >= right or top >= bottom, so callers test the
// result with IsEmpty before using its size.
RECT Intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Row pointers are offset without checks, so `area` must lie inside the surface; TransferPixels
// ensures this by clipping first.
std::unique_ptr<PixelSurface> CopyOfArea(const PixelSurface& surface, const RECT& area) {
    DWORD error = 0;
    auto copy = PixelSurface::Create(area.right - area.left, area.bottom - area.top, surface.Format(), error);
    if (!copy) return nullptr;
    for (LONG y = area.top; y < area.bottom; ++y)
        std::copy_n(surface.Row(y) + area.left, area.right - area.left, copy->Row(y - area.top));
    return copy;
}

}  // namespace

RECT SurfaceArea(const DeviceContext& dc, int x, int y, int width, int height) {
    RECT area = dc.ToSurface(RECT{x, y, x + width, y + height});
    if (area.left > area.right) std::swap(area.left, area.right);
    if (area.top > area.bottom) std::swap(area.top, area.bottom);
    return area;
}

int StretchStart(int origin, int size) {
    return size < 0 ? origin + size + 1 : origin;
}

// SurfaceArea turns x 9 with width -10 into -1 to 9 when the DC adds no offset; the step of one
// makes it 0 to 10, which includes the corner pixel 9 itself.
RECT StretchArea(const DeviceContext& dc, int x, int y, int width, int height) {
    RECT area = SurfaceArea(dc, x, y, width, height);
    if (width < 0) {
        ++area.left;
        ++area.right;
    }
    if (height < 0) {
        ++area.top;
        ++area.bottom;
    }
    return area;
}

bool TransferPixels(DeviceContext& destination, const RECT& area, const PixelSurface& pixels, POINT pixelsCorner,
                    BlitSource conversion, BYTE table) {
    Painter painter(destination);
    if (!painter.CanDraw()) return true;
    // These offsets lead from a destination position to a source one. With area.left 100 and a
    // corner at 20, dx is -80, so pixels 50 wide can be read for destination columns 80 to 129.
    const int dx = pixelsCorner.x - area.left, dy = pixelsCorner.y - area.top;
    const RECT readable = Intersection(area, RECT{-dx, -dy, pixels.Width() - dx, pixels.Height() - dy});
    if (IsEmpty(readable)) return true;
    conversion.surface = &pixels;
    conversion.dx = dx;
    conversion.dy = dy;
    // Within one surface the pixels are read before any of them is overwritten.
    std::unique_ptr<PixelSurface> copy;
    if (&pixels == destination.Surface()) {
        copy = CopyOfArea(pixels, {readable.left + dx, readable.top + dy, readable.right + dx, readable.bottom + dy});
        if (!copy) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        // The copy holds only the readable part, so the offsets are set anew to map readable's top
        // left corner to (0, 0) of the copy.
        conversion.surface = copy.get();
        conversion.dx = -readable.left;
        conversion.dy = -readable.top;
    }
    BrushPattern pattern = BrushPattern::OfDc(destination);
    painter.Combine(readable, &pattern, &conversion, table);
    return true;
}

bool StretchPixels(DeviceContext& destination, const RECT& area, const ScaledSource& source, BlitSource conversion,
                   BYTE table) {
    if (!destination.Surface() || IsEmpty(source.from)) return true;
    // Clipping before scaling limits the temporary surface to the size of the destination, however
    // large `area` is. `area` is still passed whole to Stretch, since the scale depends on it.
    const RECT part = Intersection(area, destination.Surface()->Bounds());
    if (IsEmpty(part)) return true;
    std::unique_ptr<PixelSurface> scaled =
        Stretch(*source.pixels, {source.from, area, part, source.mirrorX, source.mirrorY});
    if (!scaled) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // The scaled pixels begin at part's corner, hence {0, 0}. They are a surface of their own, so
    // TransferPixels makes no second copy even when a DC is stretched onto itself.
    return TransferPixels(destination, part, *scaled, {0, 0}, conversion, table);
}

}  // namespace w95
