// Lines: the current position, LineTo and polylines.
#include "gdi32/drawing/pen_stroke.h"

using namespace w95;

namespace {

// Draws the joined lines through `points` (logical coordinates).
void DrawPolyline(DeviceContext& dc, POINT first, const POINT* points, size_t count) {
    Painter painter(dc);
    // The API calls do not learn of this: they still answer TRUE, and LineTo and PolylineTo still
    // move the current position.
    if (!painter.CanDraw()) return;
    // One stroke lasts for all the segments, so whatever it keeps between calls of Line carries
    // over the joints.
    PenStroke stroke(dc, painter);
    POINT from = dc.ToSurface(first);
    for (size_t i = 0; i < count; ++i) {
        POINT to = dc.ToSurface(points[i]);
        stroke.Line(from, to);
        // The converted end serves as the next start, so neighbouring segments share exactly the
        // same surface point.
        from = to;
    }
}

}  // namespace

extern "C" BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->State().position;
    // Stored as given, in logical coordinates; DrawPolyline converts it when a line is drawn.
    dc->State().position = {x, y};
    return TRUE;
}

extern "C" BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->State().position;
    return TRUE;
}

extern "C" BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    const POINT to{x, y};
    DrawPolyline(*dc, dc->State().position, &to, 1);
    // Moved after drawing, because the line starts at the old position.
    dc->State().position = to;
    return TRUE;
}

extern "C" BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    // The count is signed, so this also stops zero and negative values before the cast to size_t
    // below.
    if (!apt || cpt < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The first point is the start, so five points make four segments. The current position is
    // neither used nor changed.
    DrawPolyline(*dc, apt[0], apt + 1, static_cast<size_t>(cpt - 1));
    return TRUE;
}

extern "C" BOOL WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    // A null array is accepted with a count of zero, which draws nothing and succeeds.
    if (!apt && cpt > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DrawPolyline(*dc, dc->State().position, apt, cpt);
    // Without the test, a count of zero would wrap and index far outside the array.
    if (cpt > 0) dc->State().position = apt[cpt - 1];
    return TRUE;
}
