// Brushes resolved for a DC.
#include "gdi32/drawing/brush_pattern.h"

#include <algorithm>

#include "gdi32/objects/brush.h"

namespace w95 {
namespace {

// Resolves a brush into a small tile of pixels, which is then repeated along a row on request.
// OfBrush does the colour work once per brush; Row and Mask merely look up the tile relative to
// origin_. A tile of one pixel needs no position at all, and an empty opaque_ means that the whole
// tile is painted.
constexpr int kHatchSize = 8;

// Takes a position inside the 8 by 8 tile. A hatch value without a case of its own draws as the
// diagonal cross.
bool HatchBit(ULONG_PTR hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == kHatchSize - 1;
    case HS_CROSS: return x == 0 || y == 0;
    default: return x == y || x + y == kHatchSize - 1;  // HS_DIAGCROSS
    }
}

// The remainder takes the sign of the value, so -3 by 8 gives -3 and is corrected to 5. This
// continues the tile to the left of and above its origin.
int Wrap(int value, int size) {
    int r = value % size;
    return r < 0 ? r + size : r;
}

}  // namespace

BrushPattern BrushPattern::Solid(uint32_t pixel) {
    BrushPattern pattern;
    pattern.pixels_ = {pixel};
    return pattern;
}

BrushPattern BrushPattern::OfDc(DeviceContext& dc) {
    return OfBrush(dc, dc.State().brush);
}

BrushPattern BrushPattern::OfBrush(DeviceContext& dc, HGDIOBJ handle) {
    BrushPattern pattern;
    const auto* brush = FindGdiObjectAs<Brush>(handle);
    if (!brush || brush->log.lbStyle == BS_NULL) {
        // The default single pixel 0 stays in place and Row would still hand it out, so users must
        // test IsNull first.
        pattern.null_ = true;
        return pattern;
    }
    const POINT deviceOrigin = dc.DeviceOrigin();
    // Row and Mask subtract this sum from the coordinates they are given, so the tile moves with
    // the DC's device origin as well as its brush origin.
    pattern.origin_ = {dc.State().brushOrg.x + deviceOrigin.x, dc.State().brushOrg.y + deviceOrigin.y};
    if (brush->log.lbStyle == BS_SOLID) {
        pattern.pixels_ = {dc.PixelOf(brush->log.lbColor)};
        return pattern;
    }
    if (brush->log.lbStyle == BS_HATCHED) {
        const uint32_t foreground = dc.PixelOf(brush->log.lbColor);
        const uint32_t background = dc.PixelOf(dc.State().bkColor);
        const bool transparent = dc.State().bkMode == TRANSPARENT;
        pattern.width_ = pattern.height_ = kHatchSize;
        pattern.pixels_.assign(kHatchSize * kHatchSize, background);
        // Allocated for transparent mode alone, because HasGaps goes by whether it is empty. It
        // starts as all gaps, and the hatch lines are switched on below.
        if (transparent) pattern.opaque_.assign(kHatchSize * kHatchSize, 0);
        for (int y = 0; y < kHatchSize; ++y)
            for (int x = 0; x < kHatchSize; ++x) {
                if (!HatchBit(brush->log.lbHatch, x, y)) continue;
                pattern.pixels_[y * kHatchSize + x] = foreground;
                if (transparent) pattern.opaque_[y * kHatchSize + x] = 1;
            }
        return pattern;
    }
    // BS_PATTERN
    const PixelSurface& bits = *brush->pattern;
    const uint32_t black = dc.PixelOf(dc.State().textColor);
    const uint32_t white = dc.PixelOf(dc.State().bkColor);
    pattern.width_ = bits.Width();
    pattern.height_ = bits.Height();
    pattern.pixels_.resize(static_cast<size_t>(bits.Width()) * bits.Height());
    for (int y = 0; y < bits.Height(); ++y)
        for (int x = 0; x < bits.Width(); ++x) {
            const uint32_t pixel = bits.At(x, y);
            pattern.pixels_[y * bits.Width() + x] = bits.IsMonochrome() ? (pixel ? white : black)
                                                    : dc.Surface()      ? dc.Surface()->Store(pixel)
                                                                        : pixel;
        }
    return pattern;
}

void BrushPattern::Row(int x, int y, int count, uint32_t* out) const {
    // Catches 1 by 1 pattern brushes as well as solid ones.
    if (pixels_.size() == 1) {
        std::fill_n(out, count, pixels_[0]);
        return;
    }
    // The tile's row is picked once; the column then steps and wraps by comparison, without a
    // division per pixel. Starting at column 6 of 8, it runs 6, 7, 0, 1.
    const uint32_t* row = &pixels_[static_cast<size_t>(Wrap(y - origin_.y, height_)) * width_];
    int column = Wrap(x - origin_.x, width_);
    for (int i = 0; i < count; ++i) {
        out[i] = row[column];
        if (++column == width_) column = 0;
    }
}

void BrushPattern::Mask(int x, int y, int count, uint8_t* out) const {
    if (opaque_.empty()) {
        std::fill_n(out, count, 1);
        return;
    }
    // Must wrap exactly as Row does, since out[i] here speaks for the pixel that Row puts at the
    // same index.
    const uint8_t* row = &opaque_[static_cast<size_t>(Wrap(y - origin_.y, height_)) * width_];
    int column = Wrap(x - origin_.x, width_);
    for (int i = 0; i < count; ++i) {
        out[i] = row[column];
        if (++column == width_) column = 0;
    }
}

}  // namespace w95
