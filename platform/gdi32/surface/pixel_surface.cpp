// Pixel surfaces: their memory and the limits on their size.
#include "gdi32/surface/pixel_surface.h"

#include <algorithm>
#include <new>

namespace w95 {

// Builds pixel surfaces in two ways that meet in the private constructor: Create allocates memory
// and hands it over, while Wrap passes on its caller's pointer and sizes unchecked and leaves
// owned_ empty. Fill goes through Row, so it works for either sign of the stride.
PixelSurface::PixelSurface(uint32_t* firstRow, int width, int height, ptrdiff_t strideBytes, SurfaceFormat format)
    : firstRow_(firstRow), width_(width), height_(height), strideBytes_(strideBytes), format_(format) {
}

bool PixelSurface::SizeIsAllowed(int width, int height) {
    // 8192 by 8192 is exactly 64 Mi pixels and passes; 32767 by 32767 passes both side checks but
    // fails on the total.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && int64_t{width} * height <= kMaxPixels;
}

std::unique_ptr<PixelSurface> PixelSurface::Create(int width, int height, SurfaceFormat format, DWORD& error) {
    if (width <= 0 || height <= 0) {
        error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    if (!SizeIsAllowed(width, height)) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The trailing parentheses zero the array, which makes the surface black.
    std::unique_ptr<uint32_t[]> memory(new (std::nothrow) uint32_t[count]());
    if (!memory) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    std::unique_ptr<PixelSurface> surface(
        new PixelSurface(memory.get(), width, height, static_cast<ptrdiff_t>(width) * 4, format));
    // Moving the pointer leaves the array where it is, so firstRow_ stays valid.
    surface->owned_ = std::move(memory);
    return surface;
}

std::unique_ptr<PixelSurface> PixelSurface::Wrap(uint32_t* firstRow, int width, int height, ptrdiff_t strideBytes,
                                                 SurfaceFormat format) {
    return std::unique_ptr<PixelSurface>(new PixelSurface(firstRow, width, height, strideBytes, format));
}

void PixelSurface::Fill(uint32_t pixel) {
    const uint32_t stored = Store(pixel);
    for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, stored);
}

}  // namespace w95
