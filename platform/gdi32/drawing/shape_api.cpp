// Filled shapes: rectangles and regions.
#include <algorithm>

#include "gdi32/drawing/pen_stroke.h"
#include "gdi32/drawing/raster_ops.h"
#include "gdi32/regions/region_object.h"

using namespace w95;

namespace {

// A frame `thickness` pixels wide just inside `outer`.
void FillFrame(Painter& painter, const RECT& outer, int thickness, const BrushPattern& pattern, BYTE table) {
    // Clamping keeps the strips from overlapping when the frame is thicker than half the box. With
    // top 0, bottom 3 and thickness 2, inTop is 2 and inBottom is max(1, 2) = 2, giving rows 0 to
    // 1 and row 2. An overlap would combine pixels twice, which an inverting operation would undo.
    const LONG inTop = std::min(outer.top + thickness, outer.bottom);
    const LONG inBottom = std::max(outer.bottom - thickness, inTop);
    painter.Fill({outer.left, outer.top, outer.right, inTop}, pattern, table);
    painter.Fill({outer.left, inBottom, outer.right, outer.bottom}, pattern, table);
    const LONG inLeft = std::min(outer.left + thickness, outer.right);
    const LONG inRight = std::max(outer.right - thickness, inLeft);
    // The side strips run only between the top and bottom ones, so the corners are painted once.
    painter.Fill({outer.left, inTop, inLeft, inBottom}, pattern, table);
    painter.Fill({inRight, inTop, outer.right, inBottom}, pattern, table);
}

// Fills a region (device coordinates) with a brush.
BOOL FillRegion(DeviceContext& dc, const Region& region, HGDIOBJ brush, BYTE table) {
    Painter painter(dc);
    // A DC without a surface counts as success with nothing drawn, as in Rectangle.
    if (!painter.CanDraw()) return TRUE;
    BrushPattern pattern = BrushPattern::OfBrush(dc, brush);
    // The rectangles are in device coordinates while Painter works on the surface, so each is
    // moved by the DC's origin.
    const POINT origin = dc.DeviceOrigin();
    for (const RECT& rect : region.Rects())
        painter.Fill({rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y},
                     pattern, table);
    return TRUE;
}

// A region in logical coordinates moved into device coordinates.
Region DeviceRegion(const DeviceContext& dc, const Region& logical) {
    // Works on a copy, so the program's region object stays as it was. The shift is the device
    // position of logical (0, 0).
    Region region = logical;
    POINT shift = dc.ToDevice({0, 0});
    region.Offset(shift.x, shift.y);
    return region;
}

}  // namespace

extern "C" BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    Painter painter(*dc);
    if (!painter.CanDraw()) return TRUE;
    // The corners may come in either order; sorting them first gives a box with left <= right and
    // top <= bottom before the conversion.
    RECT box =
        dc->ToSurface(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    PenStroke pen(*dc, painter);
    BrushPattern brush = BrushPattern::OfDc(*dc);
    const BYTE table = pen.Table();
    if (pen.IsNull()) {
        // Without an outline the filled area is one pixel smaller to the right and below.
        painter.Fill({box.left, box.top, box.right - 1, box.bottom - 1}, brush, table);
        return TRUE;
    }
    if (pen.IsStyled()) {
        // The right and bottom edges are exclusive, so the outline runs on right - 1 and bottom -
        // 1. For a box from 0 to 10 the corners lie at 0 and 9, and as Line omits its end point,
        // the four sides draw 36 pixels, each corner once.
        const POINT corners[] = {{box.left, box.top},
                                 {box.right - 1, box.top},
                                 {box.right - 1, box.bottom - 1},
                                 {box.left, box.bottom - 1},
                                 {box.left, box.top}};
        painter.Fill({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, brush, table);
        for (int i = 0; i < 4; ++i) pen.Line(corners[i], corners[i + 1]);
        return TRUE;
    }
    // A wide pen lies centred on the outline, or inside the box for PS_INSIDEFRAME.
    const int width = pen.Width();
    // For a box from 10 to 20 and width 4, before is 2 and after is 1, so the outer box spans 8 to
    // 21: two pixels to the left of column 10 and one to the right of column 19.
    const int before = pen.IsInsideFrame() ? 0 : width / 2;
    const int after = pen.IsInsideFrame() ? 0 : width - 1 - width / 2;
    const RECT outer{box.left - before, box.top - before, box.right + after, box.bottom + after};
    // The inside stops where the frame begins, so no pixel under the frame is first changed by the
    // brush, which would show with operations that read the destination.
    painter.Fill({outer.left + width, outer.top + width, outer.right - width, outer.bottom - width}, brush, table);
    FillFrame(painter, outer, width, BrushPattern::Solid(pen.Pixel()), table);
    return TRUE;
}

extern "C" BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    auto* region = LookUpGdiObject<RegionObject>(hrgn);
    if (!dc || !region) return FALSE;
    // The brush handle is checked here because FillRegion returns TRUE whatever the brush is.
    if (!FindGdiObject(hbr)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return FillRegion(*dc, DeviceRegion(*dc, region->region), hbr, kPatCopy);
}

extern "C" BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    auto* region = LookUpGdiObject<RegionObject>(hrgn);
    if (!dc || !region) return FALSE;
    // Unlike FillRgn, this uses the DC's selected brush and its binary operation, turned into a
    // ternary table.
    return FillRegion(*dc, DeviceRegion(*dc, region->region), dc->State().brush, RopTableOfRop2(dc->State().rop2));
}
