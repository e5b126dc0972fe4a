// What a bitmap reports of itself.
#include "gdi32/objects/bitmap.h"

namespace w95 {

LONG Bitmap::WidthBytes() const {
    // Device-dependent bitmaps have rows of whole 16-bit words, DIB sections of 32-bit ones.
    const LONG bits = static_cast<LONG>(Width()) * bitsPixel;
    return dibSection ? (bits + 31) / 32 * 4 : (bits + 15) / 16 * 2;
}

BITMAP Bitmap::Describe() const {
    BITMAP info{};
    info.bmWidth = Width();
    info.bmHeight = Height();
    info.bmWidthBytes = WidthBytes();
    info.bmPlanes = 1;
    info.bmBitsPixel = bitsPixel;
    info.bmBits = dibBits.get();
    return info;
}

}  // namespace w95
