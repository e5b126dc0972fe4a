// Dialog units: every dialog uses the base units of "MS Sans Serif" 8 on a 96-dpi
// screen, 6 pixels across and 13 down, whatever font its template names.
#pragma once
#include <win32/user.h>

namespace w95::user {

constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;

RECT DialogUnitsToPixels(int x, int y, int cx, int cy);

}  // namespace w95::user
