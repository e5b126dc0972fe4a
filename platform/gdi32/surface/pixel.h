// A pixel of a surface: 32 bits, blue in the lowest byte, then green and red, the top byte
// zero (the byte order of a 32-bit DIB). COLORREF keeps red in its lowest byte instead.
#pragma once
#include <cstdint>

#include <win32/gdi.h>

namespace w95 {

constexpr uint32_t kPixelColorBits = 0x00FFFFFF;
constexpr uint32_t kBlackPixel = 0x000000;
constexpr uint32_t kWhitePixel = 0xFFFFFF;

constexpr uint32_t PixelFromRgb(BYTE red, BYTE green, BYTE blue) {
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
}

// The plain RGB part of a COLORREF; palette-relative forms are resolved by the DC.
constexpr uint32_t PixelFromColorRef(COLORREF color) {
    return PixelFromRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

constexpr COLORREF ColorRefFromPixel(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Which of black and white a colour stands for on a monochrome surface: the nearer one.
constexpr uint32_t MonochromePixel(uint32_t pixel) {
    int sum = static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
    return sum >= 3 * 128 ? kWhitePixel : kBlackPixel;
}

}  // namespace w95
