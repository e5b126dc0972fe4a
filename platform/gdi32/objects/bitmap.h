// A bitmap: its pixels, and the colour depth it reports. A DIB section's pixels are the
// memory handed to the program, which the bitmap owns.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "gdi32/objects/gdi_object.h"
#include "gdi32/surface/pixel_surface.h"

namespace w95 {

class DeviceContext;

struct Bitmap : GdiObject {
    Bitmap(std::unique_ptr<PixelSurface> surface, WORD bitsPixel)
        : GdiObject(OBJ_BITMAP), surface(std::move(surface)), bitsPixel(bitsPixel) {}
    static bool HasType(DWORD type) { return type == OBJ_BITMAP; }

    int Width() const { return surface->Width(); }
    int Height() const { return surface->Height(); }
    // The bytes of one row in the bitmap's own format, as GetObjectA reports them.
    LONG WidthBytes() const;
    BITMAP Describe() const;

    std::unique_ptr<PixelSurface> surface;
    WORD bitsPixel;                         // 1 for monochrome, else the depth it reports
    DeviceContext* selectedInto = nullptr;  // the memory DC that holds it, if any
    std::unique_ptr<uint32_t[]> dibBits;    // a DIB section's memory
    std::optional<DIBSECTION> dibSection;
};

}  // namespace w95

namespace w95 {

// A new bitmap of the size, monochrome when `bitsPixel` is 1; null with the last error
// set when the size is not allowed.
HBITMAP AddBitmap(int width, int height, WORD bitsPixel);
// The depth of a bitmap compatible with a DC: that of the bitmap a memory DC holds (so 1
// for a new memory DC), else the device's.
WORD CompatibleBitsPixel(const DeviceContext& dc);

}  // namespace w95
