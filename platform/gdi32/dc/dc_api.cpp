// Making, saving and deleting device contexts, and what their devices can do.
#include <memory>

#include <win32/kernel.h>

#include "gdi32/dc/device_context.h"
#include "gdi32/dc/surface_dc.h"
#include "gdi32/surface/screen.h"
#include "kernel32/text/text.h"

using namespace w95;

namespace {

// Ownership of the DC moves into the handle table, and callers keep only the handle.
HDC AddDC(std::unique_ptr<DeviceContext> dc) {
    return static_cast<HDC>(AddGdiObject(std::move(dc)));
}

// Millimetres of a side of the screen at 96 dpi.
int Millimetres(int pixels) {
    // Works in tenths of a millimetre, 254 to the inch, and adds half the divisor to round to
    // nearest. For 640 pixels at 96 dpi: (162560 + 480) / 960 gives 169.
    return (pixels * 254 + kScreenDpi * 5) / (kScreenDpi * 10);
}

}  // namespace

namespace w95 {

HDC CreateSurfaceDC(PixelSurface& surface, POINT deviceOrigin, const Region& visible) {
    auto lock = GdiLock();
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Kind::Surface, &surface, ScreenBitsPerPixel());
    // The constructor opens the whole surface at origin (0,0); this narrows it to what the owner
    // allows before the handle exists.
    dc->SetArea(&surface, deviceOrigin, visible);
    return AddDC(std::move(dc));
}

bool SetSurfaceDCArea(HDC hdc, PixelSurface& surface, POINT deviceOrigin, const Region& visible) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    // A memory DC must keep drawing on its selected bitmap, and a display DC on the screen, so
    // only surface DCs may be moved to another area.
    if (!dc || dc->GetKind() != DeviceContext::Kind::Surface) return false;
    dc->SetArea(&surface, deviceOrigin, visible);
    return true;
}

HDC CreateScreenDC() {
    auto lock = GdiLock();
    return AddDC(std::make_unique<DeviceContext>(DeviceContext::Kind::Display, &ScreenSurface(), ScreenBitsPerPixel()));
}

}  // namespace w95

extern "C" HDC WINAPI CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR, const void*) {
    // Only the display exists.
    const char* name = pwszDriver ? pwszDriver : pwszDevice;
    // The device name counts only when the driver is null: a wrong driver name fails even if the
    // device is "DISPLAY".
    if (!name || !EqualsNoCase(name, "DISPLAY")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateScreenDC();
}

// A null handle means compatible with the screen. Only the depth is taken from the given DC, none
// of its objects or origins.
extern "C" HDC WINAPI CreateCompatibleDC(HDC hdc) {
    auto lock = GdiLock();
    int bits = ScreenBitsPerPixel();
    if (hdc) {
        auto* dc = LookUpGdiObject<DeviceContext>(hdc);
        if (!dc) return nullptr;
        bits = dc->BitsPixel();
    }
    // The null surface is replaced in the constructor by that of the default bitmap, so the new DC
    // can be drawn on before a program selects its own bitmap.
    return AddDC(std::make_unique<DeviceContext>(DeviceContext::Kind::Memory, nullptr, bits));
}

// The typed lookup comes first so that a handle to another kind of GDI object, such as a pen, is
// not removed through this call.
extern "C" BOOL WINAPI DeleteDC(HDC hdc) {
    auto lock = GdiLock();
    if (!LookUpGdiObject<DeviceContext>(hdc)) return FALSE;
    RemoveGdiObject(hdc);
    return TRUE;
}

// Answers the level to give RestoreDC later: 1 for the first save, 2 for the next. 0 means
// failure.
extern "C" int WINAPI SaveDC(HDC hdc) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    return dc ? dc->Save() : 0;
}

extern "C" BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    return dc && dc->Restore(nSavedDC);
}

extern "C" int WINAPI GetDeviceCaps(HDC hdc, int index) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return 0;
    // Depth 8 is the one treated as palette-based, and it switches the colour answers below
    // together; they must agree with RC_PALETTE in RASTERCAPS.
    const bool palette = dc->BitsPixel() == 8;
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return Millimetres(kScreenWidth);
    case VERTSIZE: return Millimetres(kScreenHeight);
    case HORZRES: return kScreenWidth;
    case VERTRES: return kScreenHeight;
    case BITSPIXEL: return dc->BitsPixel();
    case PLANES: return 1;
    case NUMBRUSHES:
    // -1 stands for no fixed limit.
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return palette ? 20 : -1;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the 36 by 36 pixel aspect above: the square root of 2592 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenDpi;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
               (palette ? RC_PALETTE : 0);
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    default: return 0;
    }
}
