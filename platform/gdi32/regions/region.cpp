// Region arithmetic, band by band: between two consecutive row edges of either operand
// each operand is a sorted list of intervals, which the mode combines.
#include "gdi32/regions/region.h"

#include <algorithm>

namespace w95 {
namespace {

// A half-open run of columns: left belongs to it and right does not, so [0, 5) and [5, 10) touch
// without sharing a pixel.
struct Interval {
    LONG left;
    LONG right;
    bool operator==(const Interval&) const = default;
};

// Decides for one small piece, which lies wholly inside or outside each operand, whether the
// result has it.
bool Keeps(int mode, bool inA, bool inB) {
    switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    default: return inA;
    }
}

// The intervals of the region's band that covers rows [top, bottom).
std::vector<Interval> IntervalsOver(const std::vector<RECT>& rects, LONG top, LONG bottom) {
    std::vector<Interval> out;
    for (const RECT& rect : rects) {
        // Rectangles are sorted by top, so none after this one can reach the band.
        if (rect.top > top) break;
        // top and bottom are neighbouring edges among those of both operands, so no rectangle
        // begins or ends between them: it covers the band fully or not at all.
        if (rect.top <= top && rect.bottom >= bottom) out.push_back({rect.left, rect.right});
    }
    return out;
}

// A single interval has to cover the whole piece. That is enough, as pieces are cut at every
// interval edge and never straddle one.
bool Inside(const std::vector<Interval>& intervals, LONG left, LONG right) {
    for (const Interval& interval : intervals)
        if (interval.left <= left && interval.right >= right) return true;
    return false;
}

// Cuts the line at every edge of both lists and tests each piece. For [0, 10) and [5, 15) the
// edges are 0, 5, 10, 15: RGN_AND keeps [5, 10), RGN_XOR keeps [0, 5) and [10, 15), and RGN_OR
// keeps all three pieces, joined into [0, 15).
std::vector<Interval> CombineIntervals(const std::vector<Interval>& a, const std::vector<Interval>& b, int mode) {
    std::vector<LONG> edges;
    for (const auto* list : {&a, &b})
        for (const Interval& interval : *list) {
            edges.push_back(interval.left);
            edges.push_back(interval.right);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Interval> out;
    // Written as i + 1 < size, since size() - 1 would wrap around when there are no edges.
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        if (!Keeps(mode, Inside(a, edges[i], edges[i + 1]), Inside(b, edges[i], edges[i + 1]))) continue;
        // Joins a kept piece to the one it touches. Without this the same set of pixels could be
        // stored in several ways, and operator== would tell them apart.
        if (!out.empty() && out.back().right == edges[i])
            out.back().right = edges[i + 1];
        else
            out.push_back({edges[i], edges[i + 1]});
    }
    return out;
}

}  // namespace

Region::Region(const RECT& rect) {
    // An empty or reversed rectangle leaves the list empty, so no stored rectangle is without
    // pixels.
    if (rect.right > rect.left && rect.bottom > rect.top) rects_.push_back(rect);
}

// Cuts the plane into bands at every top and bottom of either operand, combines the intervals of
// each band, and joins neighbouring bands that come out alike. Rows 0 to 10 OR rows 10 to 20 of
// the same width give the edges 0, 10, 20 and two equal bands, stored as one rectangle of rows 0
// to 20.
Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    std::vector<LONG> rows;
    for (const auto* region : {&a, &b})
        for (const RECT& rect : region->rects_) {
            rows.push_back(rect.top);
            rows.push_back(rect.bottom);
        }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    Region out;
    std::vector<Interval> previous;
    LONG previousBottom = 0;
    size_t previousStart = 0;  // first rectangle of the previous band in out
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const LONG top = rows[i], bottom = rows[i + 1];
        std::vector<Interval> band =
            CombineIntervals(IntervalsOver(a.rects_, top, bottom), IntervalsOver(b.rects_, top, bottom), mode);
        // Forgetting the previous band keeps a later one with the same intervals from growing
        // across the gap.
        if (band.empty()) {
            previous.clear();
            continue;
        }
        if (!previous.empty() && previousBottom == top && band == previous) {
            // The same intervals as the band just above: that band grows instead.
            for (size_t k = previousStart; k < out.rects_.size(); ++k) out.rects_[k].bottom = bottom;
        } else {
            // Noted before the new rectangles are added, so that a later equal band can stretch
            // exactly these and none above them.
            previousStart = out.rects_.size();
            for (const Interval& interval : band) out.rects_.push_back({interval.left, top, interval.right, bottom});
            previous = std::move(band);
        }
        previousBottom = bottom;
    }
    return out;
}

int Region::Complexity() const {
    return rects_.empty() ? NULLREGION : rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Bounds() const {
    if (rects_.empty()) return {0, 0, 0, 0};
    // The first rectangle already has the smallest top, thanks to the sort order. The bottom still
    // has to be searched for along with the sides.
    RECT bounds = rects_.front();
    for (const RECT& rect : rects_) {
        bounds.left = std::min(bounds.left, rect.left);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
    return bounds;
}

bool Region::Contains(int x, int y) const {
    for (const RECT& rect : rects_)
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return true;
    return false;
}

// The comparisons are strict, so a shared edge does not count: for [0, 10) and [10, 20) the test
// is 10 < 10. An empty r meets nothing for the same reason.
bool Region::Intersects(const RECT& r) const {
    for (const RECT& rect : rects_)
        if (std::max(rect.left, r.left) < std::min(rect.right, r.right) &&
            std::max(rect.top, r.top) < std::min(rect.bottom, r.bottom))
            return true;
    return false;
}

// Moving every rectangle by the same amount keeps their order and bands, so the list need not be
// rebuilt.
void Region::Offset(int dx, int dy) {
    for (RECT& rect : rects_) rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Comparing the lists one by one is enough only because equal regions are stored alike; code that
// fills rects_ must keep to that form.
bool Region::operator==(const Region& other) const {
    if (rects_.size() != other.rects_.size()) return false;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT &a = rects_[i], &b = other.rects_[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
    }
    return true;
}

}  // namespace w95
