// A DC's clip region. It is kept in device coordinates, as programs select it; the
// rectangle functions take logical coordinates.
#include <algorithm>

#include "gdi32/dc/device_context.h"
#include "gdi32/regions/region_object.h"

using namespace w95;

namespace {

// Maps two opposite corners and sorts the results, because a mapping may flip an axis. If ToDevice
// negates y, top 10 and bottom 30 become -10 and -30, and the minimum and maximum give top -30 and
// bottom -10.
RECT DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
    POINT a = dc.ToDevice({left, top});
    POINT b = dc.ToDevice({right, bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Changes the clip region by `region MODE rect`, the region being the whole visible area
// when none is selected; answers the kind of region the DC now draws in.
int CombineClip(HDC hdc, int left, int top, int right, int bottom, int mode) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return ERROR;
    DcState& state = dc->State();
    // The start is the bounding box of the visible area, which gives RGN_DIFF something to cut
    // from. With bounds (0,0)-(100,100), excluding (0,0)-(100,40) leaves (0,40)-(100,100). The DC
    // has a selected clip from then on, so GetClipRgn returns 1.
    Region current = state.clip ? *state.clip : Region(dc->Visible().Bounds());
    state.clip = Region::Combine(current, Region(DeviceRect(*dc, left, top, right, bottom)), mode);
    // Comes after the clip is stored and before DeviceClip is read, the order every function here
    // that changes the clip keeps.
    dc->ClipChanged();
    return dc->DeviceClip().Complexity();
}

}  // namespace

extern "C" int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return ERROR;
    // A null region removes the clip, after which GetClipRgn returns 0.
    if (!hrgn) {
        dc->State().clip.reset();
    } else {
        auto* region = LookUpGdiObject<RegionObject>(hrgn);
        // Leaves before anything is changed, so a bad region handle keeps the old clip.
        if (!region) return ERROR;
        dc->State().clip = region->region;  // a copy: the program may delete its region
    }
    dc->ClipChanged();
    return dc->DeviceClip().Complexity();
}

extern "C" int WINAPI GetClipRgn(HDC hdc, HRGN hrgn) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    auto* region = LookUpGdiObject<RegionObject>(hrgn);
    // Failure is -1 because 0 means that no clip is selected; in both cases the caller's region is
    // left untouched.
    if (!dc || !region) return -1;
    if (!dc->State().clip) return 0;
    region->region = *dc->State().clip;
    return 1;
}

extern "C" int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return CombineClip(hdc, left, top, right, bottom, RGN_AND);
}

extern "C" int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return CombineClip(hdc, left, top, right, bottom, RGN_DIFF);
}

extern "C" int WINAPI OffsetClipRgn(HDC hdc, int x, int y) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return ERROR;
    // The offsets are added in device units, without ToDevice. With no clip selected there is
    // nothing to move, and the call still answers the region kind.
    if (dc->State().clip) dc->State().clip->Offset(x, y);
    dc->ClipChanged();
    return dc->DeviceClip().Complexity();
}

extern "C" int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc || !lprect) return ERROR;
    // Takes the region the DC draws in, not just the selected clip, so a box is answered even when
    // none is selected.
    Region clip = dc->DeviceClip();
    RECT box = clip.Bounds();
    POINT topLeft = dc->ToLogical({box.left, box.top});
    POINT bottomRight = dc->ToLogical({box.right, box.bottom});
    *lprect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return clip.Complexity();
}

extern "C" BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    POINT device = dc->ToDevice({x, y});
    return dc->DeviceClip().Contains(device.x, device.y);
}

extern "C" BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc || !lprect) return FALSE;
    // DeviceRect sorts the corners, so a rectangle given with its sides swapped is tested alike.
    return dc->DeviceClip().Intersects(DeviceRect(*dc, lprect->left, lprect->top, lprect->right, lprect->bottom));
}
