// Raster operations. A ternary operation is the truth table of a function of pattern P,
// source S and destination D, taken bit by bit: bit (4P + 2S + D) of the table is the
// result for those inputs, so P = 0xF0, S = 0xCC and D = 0xAA (bits 16 to 23 of the
// operation codes programs pass). The binary operations of pens are the same over P and D.
#pragma once
#include <cstdint>

#include <win32/gdi.h>

namespace w95 {

// The truth table of a ternary operation code such as SRCCOPY.
constexpr BYTE RopTable(DWORD rop) {
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}
constexpr bool RopUsesSource(BYTE table) {
    return (((table >> 2) ^ table) & 0x33) != 0;
}
constexpr bool RopUsesPattern(BYTE table) {
    return (((table >> 4) ^ table) & 0x0F) != 0;
}
// The ternary table of a pen's binary operation (R2_COPYPEN is PATCOPY).
BYTE RopTableOfRop2(int rop2);

// Combines one row: dst[i] = op(pattern[i], source[i], dst[i]) for the table, on the colour
// bits of each pixel. `pattern` and `source` may be null when the table ignores them.
void CombineRow(BYTE table, uint32_t* dst, const uint32_t* source, const uint32_t* pattern, int count);

constexpr BYTE kPatCopy = 0xF0;
constexpr BYTE kSrcCopy = 0xCC;

}  // namespace w95
