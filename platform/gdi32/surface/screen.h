// The machine's screen: one surface of the screen's size that display DCs draw on, and
// the colour depth the display reports (8 bits with a palette, or 32).
#pragma once
#include "gdi32/surface/pixel_surface.h"

namespace w95 {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kScreenDpi = 96;

PixelSurface& ScreenSurface();
int ScreenBitsPerPixel();
// 8 or 32; anything else is ignored. DCs made afterwards report the new depth.
void SetScreenBitsPerPixel(int bits);

}  // namespace w95
