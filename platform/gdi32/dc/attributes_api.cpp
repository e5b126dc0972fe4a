// The DC's colours and modes.
#include "gdi32/dc/device_context.h"

using namespace w95;

namespace {

// Sets one attribute when `valid` accepts the value; answers the one before, or `failure`.
template <class T>
T SetAttribute(HDC hdc, T DcState::*member, T value, T failure, bool valid = true) {
    // The lock is held until return, so looking up the DC, reading the old value and writing the
    // new one are a single step for other threads that take it.
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return failure;
    // Checked after the handle, so this error is set only for a DC that was found; the stored
    // attribute stays as it was.
    if (!valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return failure;
    }
    T previous = dc->State().*member;
    dc->State().*member = value;
    return previous;
}

template <class T>
T GetAttribute(HDC hdc, T DcState::*member, T failure) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    return dc ? dc->State().*member : failure;
}

}  // namespace

extern "C" COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    // `COLORREF{...}` gives the failure value the member's type: T is deduced from three
    // arguments, which must agree. No range is passed, so any colour is stored as given.
    return SetAttribute(hdc, &DcState::textColor, color, COLORREF{CLR_INVALID});
}

extern "C" COLORREF WINAPI GetTextColor(HDC hdc) {
    return GetAttribute(hdc, &DcState::textColor, COLORREF{CLR_INVALID});
}

extern "C" COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    return SetAttribute(hdc, &DcState::bkColor, color, COLORREF{CLR_INVALID});
}

extern "C" COLORREF WINAPI GetBkColor(HDC hdc) {
    return GetAttribute(hdc, &DcState::bkColor, COLORREF{CLR_INVALID});
}

extern "C" int WINAPI SetBkMode(HDC hdc, int mode) {
    // TRANSPARENT is 1 and OPAQUE is 2, so 0 is free to mean failure: a call with mode 3 returns 0
    // and changes nothing.
    return SetAttribute(hdc, &DcState::bkMode, mode, 0, mode == TRANSPARENT || mode == OPAQUE);
}

extern "C" int WINAPI GetBkMode(HDC hdc) {
    return GetAttribute(hdc, &DcState::bkMode, 0);
}

extern "C" int WINAPI SetROP2(HDC hdc, int rop2) {
    return SetAttribute(hdc, &DcState::rop2, rop2, 0, rop2 >= R2_BLACK && rop2 <= R2_WHITE);
}

extern "C" int WINAPI GetROP2(HDC hdc) {
    return GetAttribute(hdc, &DcState::rop2, 0);
}

extern "C" int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    return SetAttribute(hdc, &DcState::stretchMode, mode, 0, mode >= BLACKONWHITE && mode <= HALFTONE);
}

extern "C" int WINAPI GetStretchBltMode(HDC hdc) {
    return GetAttribute(hdc, &DcState::stretchMode, 0);
}

extern "C" UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    // 0 cannot mean failure here, as it is a real alignment (TA_LEFT with TA_TOP), hence
    // GDI_ERROR.
    return SetAttribute(hdc, &DcState::textAlign, align, UINT{GDI_ERROR});
}

extern "C" UINT WINAPI GetTextAlign(HDC hdc) {
    return GetAttribute(hdc, &DcState::textAlign, UINT{GDI_ERROR});
}
