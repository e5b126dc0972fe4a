// The screen surface.
#include "gdi32/surface/screen.h"

#include <atomic>

namespace w95 {
namespace {

std::atomic<int> screenBits{32};

}  // namespace

// Never destroyed, like the DCs that may still draw on it while the process ends.
PixelSurface& ScreenSurface() {
    static PixelSurface* screen = [] {
        DWORD error = 0;
        return PixelSurface::Create(kScreenWidth, kScreenHeight, SurfaceFormat::Color, error).release();
    }();
    return *screen;
}

int ScreenBitsPerPixel() {
    return screenBits;
}

void SetScreenBitsPerPixel(int bits) {
    if (bits == 8 || bits == 32) screenBits = bits;
}

}  // namespace w95
