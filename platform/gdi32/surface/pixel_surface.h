// A rectangle of pixels (see pixel.h) that device contexts draw into: the bits of a
// bitmap or DIB section, the screen, or later a window's memory. A surface either owns
// its memory or is laid over memory its creator keeps alive for as long as the surface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include <win32/gdi.h>
#include "gdi32/surface/pixel.h"

namespace w95 {

// Monochrome surfaces hold only black and white pixels; drawing into them maps every
// colour to one of the two, and block transfers to and from colour surfaces follow the
// text and background colours as on Windows.
enum class SurfaceFormat { Color, Monochrome };

class PixelSurface {
public:
    // Limits that keep an absurd request from exhausting memory: 32767 pixels a side and
    // 64 Mi pixels (256 MiB) in all.
    static constexpr int kMaxSide = 32767;
    static constexpr int64_t kMaxPixels = int64_t{64} * 1024 * 1024;

    // A new surface of its own memory, all black; null with `error` set when a side is not
    // positive (ERROR_INVALID_PARAMETER), or the size is over the limits or memory runs out
    // (ERROR_NOT_ENOUGH_MEMORY).
    static std::unique_ptr<PixelSurface> Create(int width, int height, SurfaceFormat format, DWORD& error);
    // A surface over memory its creator owns: row 0 starts at `firstRow`, and each next row
    // `strideBytes` further (negative for bottom-up memory).
    static std::unique_ptr<PixelSurface> Wrap(uint32_t* firstRow, int width, int height, ptrdiff_t strideBytes,
                                              SurfaceFormat format);
    static bool SizeIsAllowed(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    ptrdiff_t StrideBytes() const { return strideBytes_; }
    SurfaceFormat Format() const { return format_; }
    bool IsMonochrome() const { return format_ == SurfaceFormat::Monochrome; }
    RECT Bounds() const { return {0, 0, width_, height_}; }

    uint32_t* Row(int y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<std::byte*>(firstRow_) + y * strideBytes_);
    }
    const uint32_t* Row(int y) const {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const std::byte*>(firstRow_) + y * strideBytes_);
    }
    uint32_t& At(int x, int y) { return Row(y)[x]; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // What a colour becomes when it is stored here.
    uint32_t Store(uint32_t pixel) const {
        return IsMonochrome() ? MonochromePixel(pixel & kPixelColorBits) : pixel & kPixelColorBits;
    }
    void Fill(uint32_t pixel);

private:
    PixelSurface(uint32_t* firstRow, int width, int height, ptrdiff_t strideBytes, SurfaceFormat format);
    std::unique_ptr<uint32_t[]> owned_;
    uint32_t* firstRow_;
    int width_;
    int height_;
    ptrdiff_t strideBytes_;
    SurfaceFormat format_;
};

}  // namespace w95
