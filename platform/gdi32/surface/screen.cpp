// The screen surface.
#include "gdi32/surface/screen.h"

#include <atomic>

namespace w95 {
namespace {

std::atomic<int> screenBits{32};

}  // namespace

PixelSurface& ScreenSurface() {
    static std::unique_ptr<PixelSurface> screen = [] {
        DWORD error = 0;
        auto surface = PixelSurface::Create(kScreenWidth, kScreenHeight, SurfaceFormat::Color, error);
        return surface;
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
