// A brush as one DC paints it: its colours resolved for the DC's surface, its pattern laid
// from the DC's brush origin. Hatch brushes paint their background in the DC's background
// colour, or leave it alone in TRANSPARENT mode; monochrome pattern brushes paint black
// bits in the text colour and white ones in the background colour.
#pragma once
#include <cstdint>
#include <vector>

#include "gdi32/dc/device_context.h"

namespace w95 {

class BrushPattern {
public:
    // The DC's current brush.
    static BrushPattern OfDc(DeviceContext& dc);
    static BrushPattern OfBrush(DeviceContext& dc, HGDIOBJ brush);
    // One colour everywhere (a pen's colour, as lines use it).
    static BrushPattern Solid(uint32_t pixel);

    bool IsNull() const { return null_; }
    // One colour everywhere, with no gaps.
    bool IsSolid() const { return !null_ && pixels_.size() == 1 && opaque_.empty(); }
    uint32_t SolidPixel() const { return pixels_[0]; }
    // Whether some pixels are left alone (a hatch brush in TRANSPARENT mode).
    bool HasGaps() const { return !opaque_.empty(); }
    // The pattern's pixels of surface row y from column x on.
    void Row(int x, int y, int count, uint32_t* out) const;
    // Whether each of those pixels is painted (for brushes with gaps).
    void Mask(int x, int y, int count, uint8_t* out) const;

private:
    bool null_ = false;
    int width_ = 1;
    int height_ = 1;
    POINT origin_{0, 0};
    std::vector<uint32_t> pixels_{0};
    std::vector<uint8_t> opaque_;
};

}  // namespace w95
