// A region: a set of pixels kept as disjoint rectangles in bands. Every band is a run of
// rows with the same left-to-right intervals; rectangles are sorted by top, then left,
// and two touching bands never have the same intervals, so equal regions have equal lists.
#pragma once
#include <vector>

#include <win32/gdi.h>

namespace w95 {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    // The region `a MODE b` for the CombineRgn modes RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF
    // (RGN_COPY answers a).
    static Region Combine(const Region& a, const Region& b, int mode);

    bool IsEmpty() const { return rects_.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    void Offset(int dx, int dy);
    const std::vector<RECT>& Rects() const { return rects_; }

    bool operator==(const Region& other) const;

private:
    std::vector<RECT> rects_;
};

}  // namespace w95
