// Line rasterisation with a pen.
#include "gdi32/drawing/pen_stroke.h"

#include <cstdlib>

#include "gdi32/drawing/raster_ops.h"
#include "gdi32/objects/pen.h"

namespace w95 {
namespace {

// Windows' dash patterns of one-pixel pens: lengths of drawn and skipped runs.
constexpr int kDash[] = {18, 6, 0};
constexpr int kDot[] = {3, 3, 0};
constexpr int kDashDot[] = {9, 6, 3, 6, 0};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3, 0};

// Returns null for every style without a pattern, PS_SOLID and PS_INSIDEFRAME included, and a null
// dashes_ is what marks a pen as unstyled. Each array has an even number of runs before its 0, so
// wrapping round always lands on a drawn run.
const int* DashesOf(int style) {
    switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return nullptr;
    }
}

}  // namespace

PenStroke::PenStroke(DeviceContext& dc, Painter& painter) : painter_(painter), table_(RopTableOfRop2(dc.State().rop2)) {
    const auto* pen = FindGdiObjectAs<Pen>(dc.State().pen);
    // table_ is set in the initialiser list, before this early return, because Rectangle still
    // fills its inside with Table() when the pen is null.
    if (!pen || pen->Style() == PS_NULL) {
        null_ = true;
        return;
    }
    width_ = pen->Width();
    insideFrame_ = pen->Style() == PS_INSIDEFRAME;
    pixel_ = dc.PixelOf(pen->log.lopnColor);
    // Patterns apply to one-pixel pens only; a wider pen with a dash style is drawn solid.
    if (width_ == 1) dashes_ = DashesOf(pen->Style());
    if (dashes_) {
        dashLeft_ = dashes_[0];
        fillGaps_ = dc.State().bkMode == OPAQUE;
        gapPixel_ = dc.PixelOf(dc.State().bkColor);
    }
}

// Runs at even positions are drawn, odd ones skipped. With kDash, 18 calls return true, the next 6
// false, then the 0 entry sends dash_ back to the first run. The position is kept between Line
// calls, so a pattern carries on round the corners of a joined outline.
bool PenStroke::NextDash() {
    if (!dashes_) return true;
    const bool on = dash_ % 2 == 0;
    if (--dashLeft_ == 0) {
        ++dash_;
        if (dashes_[dash_] == 0) dash_ = 0;
        dashLeft_ = dashes_[dash_];
    }
    return on;
}

void PenStroke::Stamp(int x, int y, uint32_t pixel) {
    if (width_ == 1) {
        painter_.Plot(x, y, pixel, table_);
        return;
    }
    // Width 3 covers offsets -1 to 1, width 4 covers -2 to 1. Rectangle computes its outer box
    // with the same rounding, so the two must change together.
    const int first = -(width_ / 2);
    for (int dy = first; dy < first + width_; ++dy)
        for (int dx = first; dx < first + width_; ++dx) painter_.Plot(x + dx, y + dy, pixel, table_);
}

// From (0, 0) to (4, 2) error starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
// Equal end points give no steps and draw nothing.
void PenStroke::Line(POINT from, POINT to) {
    if (null_) return;
    const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    const int stepX = to.x > from.x ? 1 : -1, stepY = to.y > from.y ? 1 : -1;
    int x = from.x, y = from.y;
    const int steps = dx > dy ? dx : dy;
    // Bresenham along the major axis; the end point itself is left out.
    int error = (dx > dy ? dx : dy) / 2;
    for (int i = 0; i < steps; ++i) {
        if (NextDash())
            Stamp(x, y, pixel_);
        else if (fillGaps_)
            Stamp(x, y, gapPixel_);
        if (dx > dy) {
            x += stepX;
            error -= dy;
            if (error < 0) {
                y += stepY;
                error += dx;
            }
        } else {
            y += stepY;
            error -= dx;
            if (error < 0) {
                x += stepX;
                error += dy;
            }
        }
    }
}

}  // namespace w95
