// Region objects: rectangles and their combinations.
#include <algorithm>
#include <memory>

#include "gdi32/regions/region_object.h"

using namespace w95;

namespace {

// Accepts the corners in any order: (10, 20, 0, 5) becomes (0, 5, 10, 20). Equal sides stay equal,
// and Region then makes an empty region of them.
RECT Normalized(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace

extern "C" HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
    auto lock = GdiLock();
    return static_cast<HRGN>(AddGdiObject(std::make_unique<RegionObject>(Region(Normalized(x1, y1, x2, y2)))));
}

extern "C" HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
    // No lock is needed for this check; CreateRectRgn takes it before touching the table.
    if (!lprect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

extern "C" BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
    auto lock = GdiLock();
    auto* region = LookUpGdiObject<RegionObject>(hrgn);
    if (!region) return FALSE;
    // Only the contents are replaced, so the handle stays valid and now names the new rectangle.
    region->region = Region(Normalized(left, top, right, bottom));
    return TRUE;
}

extern "C" int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
    auto lock = GdiLock();
    auto* destination = LookUpGdiObject<RegionObject>(hrgnDst);
    auto* first = LookUpGdiObject<RegionObject>(hrgnSrc1);
    if (!destination || !first) return ERROR;
    // A range check is enough, as the five modes are consecutive from RGN_AND to RGN_COPY. It
    // keeps unknown modes away from Combine, which would treat them as "in a".
    if (iMode < RGN_AND || iMode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    // A copy never looks at hrgnSrc2, so it may be null here; the other modes need a valid handle.
    if (iMode == RGN_COPY) {
        destination->region = first->region;
    } else {
        auto* second = LookUpGdiObject<RegionObject>(hrgnSrc2);
        if (!second) return ERROR;
        // Combine builds a separate result before it is assigned, so the destination may be the
        // same region as either source.
        destination->region = Region::Combine(first->region, second->region, iMode);
    }
    // An empty result is a success: it answers NULLREGION, which differs from ERROR.
    return destination->region.Complexity();
}

extern "C" BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2) {
    auto lock = GdiLock();
    auto* first = LookUpGdiObject<RegionObject>(hrgn1);
    auto* second = LookUpGdiObject<RegionObject>(hrgn2);
    // A bad handle also gives FALSE, so only the last error tells it from two regions that differ.
    return first && second && first->region == second->region;
}

extern "C" int WINAPI OffsetRgn(HRGN hrgn, int x, int y) {
    auto lock = GdiLock();
    auto* region = LookUpGdiObject<RegionObject>(hrgn);
    if (!region) return ERROR;
    // The shape is unchanged, so the kind answered is the same as before the move.
    region->region.Offset(x, y);
    return region->region.Complexity();
}

extern "C" int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
    auto lock = GdiLock();
    auto* region = LookUpGdiObject<RegionObject>(hrgn);
    if (!region || !lprc) return ERROR;
    *lprc = region->region.Bounds();
    // An empty region fills the box with zeros and answers NULLREGION, which tells it from a
    // failed call.
    return region->region.Complexity();
}

extern "C" BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
    auto lock = GdiLock();
    auto* region = LookUpGdiObject<RegionObject>(hrgn);
    // A bad handle stops at the first operand, so Contains is not reached through a null pointer.
    return region && region->region.Contains(x, y);
}

extern "C" BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprect) {
    auto lock = GdiLock();
    auto* region = LookUpGdiObject<RegionObject>(hrgn);
    if (!region || !lprect) return FALSE;
    // Intersects finds no overlap with a reversed rectangle, so the corners are put in order
    // first.
    return region->region.Intersects(Normalized(lprect->left, lprect->top, lprect->right, lprect->bottom));
}
