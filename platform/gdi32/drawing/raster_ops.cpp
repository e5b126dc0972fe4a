// The 256 ternary operations, each a row loop of its own so that its boolean function is
// known to the compiler; a table indexed by the truth table picks the loop.
#include "gdi32/drawing/raster_ops.h"

#include <array>
#include <cstring>
#include <utility>

#include "gdi32/surface/pixel.h"

namespace w95 {
namespace {

template <BYTE Table>
inline uint32_t Evaluate(uint32_t p, uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i)
        if (Table & (1 << i)) result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return result & kPixelColorBits;
}

template <BYTE Table>
void Row(uint32_t* dst, const uint32_t* source, const uint32_t* pattern, int count) {
    constexpr bool usesSource = RopUsesSource(Table);
    constexpr bool usesPattern = RopUsesPattern(Table);
    for (int i = 0; i < count; ++i)
        dst[i] = Evaluate<Table>(usesPattern ? pattern[i] : 0, usesSource ? source[i] : 0, dst[i]);
}

using RowFunction = void (*)(uint32_t*, const uint32_t*, const uint32_t*, int);

template <size_t... Tables>
constexpr std::array<RowFunction, 256> MakeRows(std::index_sequence<Tables...>) {
    return {&Row<static_cast<BYTE>(Tables)>...};
}

constexpr std::array<RowFunction, 256> kRows = MakeRows(std::make_index_sequence<256>());

}  // namespace

BYTE RopTableOfRop2(int rop2) {
    // R2 codes are 1 + a 4-bit table over P (0xC) and D (0xA).
    const int table2 = (rop2 - 1) & 0xF;
    BYTE table = 0;
    for (int i = 0; i < 8; ++i) {
        const int p = (i >> 2) & 1, d = i & 1;
        if (table2 & (1 << ((p << 1) | d))) table |= static_cast<BYTE>(1 << i);
    }
    return table;
}

void CombineRow(BYTE table, uint32_t* dst, const uint32_t* source, const uint32_t* pattern, int count) {
    switch (table) {
    case kSrcCopy: std::memmove(dst, source, static_cast<size_t>(count) * sizeof *dst); return;
    case kPatCopy: std::memcpy(dst, pattern, static_cast<size_t>(count) * sizeof *dst); return;
    default: kRows[table](dst, source, pattern, count);
    }
}

}  // namespace w95
