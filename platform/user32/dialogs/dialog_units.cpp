#include "user32/dialogs/dialog_units.h"

#include <win32/dialogs.h>
#include <win32/kernel.h>

namespace w95::user {

// value * numerator / denominator, rounded half away from zero as MulDiv rounds.
static int Scale(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

static int Across(int units) {
    return Scale(units, kDialogBaseUnitX, 4);
}

static int Down(int units) {
    return Scale(units, kDialogBaseUnitY, 8);
}

RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
    // Position and size scale on their own, so that equal sizes stay equal.
    return {Across(x), Down(y), Across(x) + Across(cx), Down(y) + Down(cy)};
}

}  // namespace w95::user

using namespace w95::user;

extern "C" BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    if (!IsWindow(hDlg) || !lpRect) {
        SetLastError(lpRect ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpRect = {Across(lpRect->left), Down(lpRect->top), Across(lpRect->right), Down(lpRect->bottom)};
    return TRUE;
}

// The system font's base units, which dialogs do not use.
extern "C" LONG WINAPI GetDialogBaseUnits(void) {
    return MAKELONG(8, 16);
}
