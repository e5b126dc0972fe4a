// Clipped drawing on a surface.
#include "gdi32/drawing/painter.h"

#include <algorithm>
#include <cstring>

#include "gdi32/drawing/raster_ops.h"

namespace w95 {

// Draws pixels, spans and rectangles on a DC's surface, confined to the clip rectangles taken at
// construction; without a surface the drawing calls do nothing. Combine cuts an area into its
// visible pieces and passes them row by row to the member CombineRow, which gathers source and
// pattern pixels for the free function of the same name to combine. SourceFor prepares the offsets
// and colour conversion which that step applies to the source.
Painter::Painter(DeviceContext& dc) : surface_(dc.Surface()), clip_(dc.ClipRects()) {
}

// Right and bottom edges are exclusive: a clip from 0 to 10 shows columns 0 to 9.
bool Painter::Visible(int x, int y) const {
    for (const RECT& rect : clip_)
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return true;
    return false;
}

void Painter::Plot(int x, int y, uint32_t pixel, BYTE table) {
    if (!surface_ || !Visible(x, y)) return;
    uint32_t& target = surface_->At(x, y);
    // The qualified name is needed to reach the free function instead of the member. The pixel is
    // passed as both source and pattern, so the operation finds it under either role.
    w95::CombineRow(table, &target, &pixel, &pixel, 1);
}

void Painter::FillSpan(int y, int left, int right, uint32_t pixel) {
    if (!surface_) return;
    for (const RECT& clip : clip_) {
        if (y < clip.top || y >= clip.bottom) continue;
        const LONG from = std::max<LONG>(left, clip.left), to = std::min<LONG>(right, clip.right);
        if (from < to) std::fill(surface_->Row(y) + from, surface_->Row(y) + to, pixel);
    }
}

void Painter::Combine(const RECT& area, const BrushPattern* pattern, const BlitSource* source, BYTE table) {
    // A null brush stops only operations that use the pattern; a plain source copy goes ahead.
    if (!surface_ || (pattern && pattern->IsNull() && RopUsesPattern(table))) return;
    // The rectangles must not overlap: an operation that inverts the destination would undo itself
    // where two of them meet.
    for (const RECT& clip : clip_) {
        const LONG left = std::max(area.left, clip.left), right = std::min(area.right, clip.right);
        const LONG top = std::max(area.top, clip.top), bottom = std::min(area.bottom, clip.bottom);
        if (left >= right || top >= bottom) continue;
        for (LONG y = top; y < bottom; ++y) CombineRow(y, left, right, pattern, source, table);
    }
}

void Painter::CombineRow(int y, int left, int right, const BrushPattern* pattern, const BlitSource* source,
                         BYTE table) {
    const int count = right - left;
    uint32_t* dst = surface_->Row(y) + left;
    // IsSolid rules out null brushes and gaps, so the row can be filled without looking at the
    // destination or using the scratch rows.
    if (table == kPatCopy && pattern && pattern->IsSolid()) {  // plain fills, the commonest drawing
        std::fill_n(dst, count, pattern->SolidPixel());
        return;
    }
    const uint32_t* sourcePixels = nullptr;
    if (source && RopUsesSource(table)) {
        // dx and dy lead from destination to source: with dx = -20, destination column 50 reads
        // source column 30. Clipping covers the destination alone, so the caller's area must map
        // inside the source surface.
        const uint32_t* from = source->surface->Row(y + source->dy) + left + source->dx;
        if (source->conversion == BlitSource::Conversion::None) {
            sourcePixels = from;
        } else {
            sourceRow_.resize(count);
            for (int i = 0; i < count; ++i) {
                // Bits outside the colour are dropped, so that they cannot spoil the comparisons
                // below.
                const uint32_t pixel = from[i] & kPixelColorBits;
                // To monochrome, pixels of the source's background colour turn white and all
                // others black. To colour, zero pixels take the foreground and the rest the
                // background.
                sourceRow_[i] = source->conversion == BlitSource::Conversion::ToMonochrome
                                    ? (pixel == source->sourceBackground ? kWhitePixel : kBlackPixel)
                                    : (pixel ? source->background : source->foreground);
            }
            sourcePixels = sourceRow_.data();
        }
    }
    // An operand the operation does not use stays null, so RopUsesSource and RopUsesPattern must
    // agree with what the free CombineRow reads.
    const uint32_t* patternPixels = nullptr;
    if (pattern && RopUsesPattern(table)) {
        patternRow_.resize(count);
        pattern->Row(left, y, count, patternRow_.data());
        patternPixels = patternRow_.data();
    }
    if (!pattern || !pattern->HasGaps()) {
        w95::CombineRow(table, dst, sourcePixels, patternPixels, count);
        return;
    }
    // Only the painted pixels of a pattern with gaps change.
    resultRow_.assign(dst, dst + count);
    // The whole row is combined in a copy, and only pixels set in the mask are carried back; the
    // gaps keep their old value.
    w95::CombineRow(table, resultRow_.data(), sourcePixels, patternPixels, count);
    maskRow_.resize(count);
    pattern->Mask(left, y, count, maskRow_.data());
    for (int i = 0; i < count; ++i)
        if (maskRow_[i]) dst[i] = resultRow_[i];
}

// Conversion is set just when one side is monochrome and the other is not. The result points at
// `pixels`, which must outlive it.
BlitSource SourceFor(DeviceContext& destination, const DeviceContext& source, const PixelSurface& pixels, int dx,
                     int dy) {
    BlitSource blit;
    blit.surface = &pixels;
    blit.dx = dx;
    blit.dy = dy;
    const bool fromMono = blit.surface->IsMonochrome();
    const bool toMono = destination.Surface()->IsMonochrome();
    if (fromMono && !toMono) {
        blit.conversion = BlitSource::Conversion::ToColor;
        // Towards colour, the destination DC's text and background colours are used; towards
        // monochrome, the source DC's background decides which pixels turn white.
        blit.foreground = destination.PixelOf(destination.State().textColor);
        blit.background = destination.PixelOf(destination.State().bkColor);
    } else if (!fromMono && toMono) {
        blit.conversion = BlitSource::Conversion::ToMonochrome;
        blit.sourceBackground = PixelFromColorRef(source.ResolveColor(source.State().bkColor));
    }
    return blit;
}

}  // namespace w95
