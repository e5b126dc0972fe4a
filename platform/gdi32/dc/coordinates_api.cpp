// MM_TEXT coordinates: the window and viewport origins, and the brush origin.
#include "gdi32/dc/device_context.h"

using namespace w95;

namespace {

// Sets one of the DC's points, handing back the one before.
BOOL SetPoint(HDC hdc, POINT DcState::*member, POINT value, LPPOINT previous) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->State().*member;
    // The clip cache stays valid here: ClipRects works from device-space regions and the device
    // origin, and none of the points set through this file is among them.
    dc->State().*member = value;
    return TRUE;
}

// The destination is required here, unlike the optional previous of the setters, so a null out
// fails the call.
BOOL GetPoint(HDC hdc, POINT DcState::*member, LPPOINT out) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->State().*member;
    return TRUE;
}

BOOL OffsetPoint(HDC hdc, POINT DcState::*member, int dx, int dy, LPPOINT previous) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    POINT& point = dc->State().*member;
    // The old value must be copied before the next line, because point is a reference into the
    // DC's state. An offset of (3, -2) from (5, 5) hands back (5, 5) and leaves (8, 3).
    if (previous) *previous = point;
    point = {point.x + dx, point.y + dy};
    return TRUE;
}

}  // namespace

// Nothing is stored: MM_TEXT is the one mode accepted, so it is also the previous mode to report.
// A result of 0 means failure.
extern "C" int WINAPI SetMapMode(HDC hdc, int iMode) {
    auto lock = GdiLock();
    if (!LookUpGdiObject<DeviceContext>(hdc)) return 0;
    if (iMode != MM_TEXT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return MM_TEXT;
}

extern "C" int WINAPI GetMapMode(HDC hdc) {
    auto lock = GdiLock();
    return LookUpGdiObject<DeviceContext>(hdc) ? MM_TEXT : 0;
}

// ToDevice subtracts this origin, so raising it moves later drawing left and up.
extern "C" BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return SetPoint(hdc, &DcState::windowOrg, {x, y}, lppt);
}

extern "C" BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint) {
    return GetPoint(hdc, &DcState::windowOrg, lppoint);
}

extern "C" BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return OffsetPoint(hdc, &DcState::windowOrg, x, y, lppt);
}

// ToDevice adds this origin, so raising it moves later drawing right and down, opposite to the
// window origin.
extern "C" BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return SetPoint(hdc, &DcState::viewportOrg, {x, y}, lppt);
}

extern "C" BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
    return GetPoint(hdc, &DcState::viewportOrg, lppoint);
}

extern "C" BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return OffsetPoint(hdc, &DcState::viewportOrg, x, y, lppt);
}

extern "C" BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return SetPoint(hdc, &DcState::brushOrg, {x, y}, lppt);
}

extern "C" BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
    return GetPoint(hdc, &DcState::brushOrg, lppt);
}

// Converts the array in place. A count of zero or less succeeds without touching the pointer,
// which may then be null.
extern "C" BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc || (c > 0 && !lppt)) return FALSE;
    // The device origin is left out, so the results are relative to the device's (0,0) and not to
    // the surface; ToSurface is what adds it.
    for (int i = 0; i < c; ++i) lppt[i] = dc->ToDevice(lppt[i]);
    return TRUE;
}

extern "C" BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc || (c > 0 && !lppt)) return FALSE;
    for (int i = 0; i < c; ++i) lppt[i] = dc->ToLogical(lppt[i]);
    return TRUE;
}
