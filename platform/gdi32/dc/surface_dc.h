// DCs over surfaces that others own, for USER32 and the display: a window's DC draws on
// the window's surface, the screen DC on the screen's. The owner keeps the surface alive
// while the DC exists, and sets where on the surface the DC's device origin lies and which
// part of the surface (in device coordinates) it may draw on.
#pragma once
#include <win32/gdi.h>

#include "gdi32/regions/region.h"
#include "gdi32/surface/pixel_surface.h"

namespace w95 {

HDC CreateSurfaceDC(PixelSurface& surface, POINT deviceOrigin, const Region& visible);
bool SetSurfaceDCArea(HDC hdc, PixelSurface& surface, POINT deviceOrigin, const Region& visible);
// A DC over the whole screen, as GetDC(NULL) and CreateDCA("DISPLAY") give.
HDC CreateScreenDC();

}  // namespace w95
