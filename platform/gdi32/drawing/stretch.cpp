// Nearest-pixel scaling.
#include "gdi32/drawing/stretch.h"

#include <algorithm>
#include <vector>

namespace w95 {
namespace {

// The source index for each destination index of `part` within a run of `length`
// destination pixels that scales `sourceLength` pixels from `sourceStart`.
std::vector<int> SourceIndexes(int partStart, int partEnd, int start, int length, int sourceStart, int sourceLength,
                               bool mirror, int sourceLimit) {
    std::vector<int> indexes;
    indexes.reserve(static_cast<size_t>(partEnd - partStart));
    for (int d = partStart; d < partEnd; ++d) {
        long long i = d - start;
        // Mirroring counts over the whole run, not just the wanted part, so a clipped part still
        // shows the pixels it would in the full picture.
        if (mirror) i = length - 1 - i;
        // Samples at the centre of each destination pixel. Scaling 2 pixels to 4 gives 0, 0, 1, 1;
        // scaling 4 to 2 gives 1 and 3. The 64-bit arithmetic keeps the product from overflowing
        // an int. `length` must not be 0 when the part has pixels.
        long long s = sourceStart + (2 * i + 1) * sourceLength / (2LL * length);
        indexes.push_back(static_cast<int>(std::clamp<long long>(s, 0, sourceLimit - 1)));
    }
    return indexes;
}

}  // namespace

std::unique_ptr<PixelSurface> Stretch(const PixelSurface& source, const StretchSpec& spec) {
    const RECT& part = spec.part;
    DWORD error = 0;
    auto out = PixelSurface::Create(part.right - part.left, part.bottom - part.top, source.Format(), error);
    if (!out) return nullptr;
    // The column and row choices are independent, so each list is worked out once and the copy
    // loop only looks indexes up. The lists start at the part's corner, which is (0, 0) in `out`.
    const std::vector<int> columns =
        SourceIndexes(part.left, part.right, spec.to.left, spec.to.right - spec.to.left, spec.from.left,
                      spec.from.right - spec.from.left, spec.mirrorX, source.Width());
    const std::vector<int> rows =
        SourceIndexes(part.top, part.bottom, spec.to.top, spec.to.bottom - spec.to.top, spec.from.top,
                      spec.from.bottom - spec.from.top, spec.mirrorY, source.Height());
    for (size_t y = 0; y < rows.size(); ++y) {
        const uint32_t* from = source.Row(rows[y]);
        uint32_t* to = out->Row(static_cast<int>(y));
        for (size_t x = 0; x < columns.size(); ++x) to[x] = from[columns[x]];
    }
    return out;
}

}  // namespace w95
