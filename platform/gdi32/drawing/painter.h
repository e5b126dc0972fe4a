// Drawing on a DC's surface inside its clip region. Every primitive ends here, in surface
// coordinates: areas combined with a brush pattern and a source by a ternary operation,
// and single pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "gdi32/dc/device_context.h"
#include "gdi32/drawing/brush_pattern.h"

namespace w95 {

// Pixels a block transfer reads: those of `surface` at the destination's position moved by
// (dx, dy), converted for the destination on the way.
struct BlitSource {
    enum class Conversion {
        None,
        // Colour to monochrome: the source DC's background colour becomes white, the rest black.
        ToMonochrome,
        // Monochrome to colour: black becomes the destination's text colour, white its background.
        ToColor,
    };
    const PixelSurface* surface = nullptr;
    int dx = 0;
    int dy = 0;
    Conversion conversion = Conversion::None;
    uint32_t sourceBackground = 0;
    uint32_t foreground = 0;
    uint32_t background = 0;
};

class Painter {
public:
    explicit Painter(DeviceContext& dc);

    bool CanDraw() const { return surface_ != nullptr; }
    PixelSurface& Surface() { return *surface_; }

    // The part of `area` inside the clip becomes op(pattern, source, destination).
    void Combine(const RECT& area, const BrushPattern* pattern, const BlitSource* source, BYTE table);
    void Fill(const RECT& area, const BrushPattern& pattern, BYTE table) { Combine(area, &pattern, nullptr, table); }
    // One pixel, when it is inside the clip.
    void Plot(int x, int y, uint32_t pixel, BYTE table);
    // Pixels [left, right) of row y set to one colour, where the clip allows.
    void FillSpan(int y, int left, int right, uint32_t pixel);
    bool Visible(int x, int y) const;

private:
    void CombineRow(int y, int left, int right, const BrushPattern* pattern, const BlitSource* source, BYTE table);

    PixelSurface* surface_;
    const std::vector<RECT>& clip_;
    std::vector<uint32_t> patternRow_;
    std::vector<uint32_t> sourceRow_;
    std::vector<uint32_t> resultRow_;
    std::vector<uint8_t> maskRow_;
};

// How a block transfer from `source` (its pixels in `pixels`, normally its own surface)
// to `destination` converts them.
BlitSource SourceFor(DeviceContext& destination, const DeviceContext& source, const PixelSurface& pixels, int dx,
                     int dy);

}  // namespace w95
