// How a row of bitmap bits holds its pixels: 1, 4 or 8 bits of colour-table index, or 16,
// 24 or 32 bits of colour (16 and 32 through red, green and blue masks). Both device-
// independent bitmaps and the bits of CreateBitmap and GetBitmapBits are read this way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <win32/gdi.h>

namespace w95 {

struct RowFormat {
    int bitCount = 32;
    DWORD redMask = 0x00FF0000;
    DWORD greenMask = 0x0000FF00;
    DWORD blueMask = 0x000000FF;
    std::vector<uint32_t> colors;  // the colour table as pixels, for 1, 4 and 8 bits

    static bool IsSupportedBitCount(int bitCount);
    // The format of a depth with Windows' defaults: 5-5-5 for 16 bits, black and white for
    // 1 bit, the default palette for 4 and 8.
    static RowFormat Default(int bitCount);
};

// Bytes in a row of `width` pixels, padded to `alignment` bytes (4 for DIBs, 2 for bitmaps).
size_t RowBytes(int width, int bitCount, int alignment);

void DecodeRow(const RowFormat& format, const BYTE* row, uint32_t* pixels, int count);
// Colour-table formats take the nearest colour of the table.
void EncodeRow(const RowFormat& format, const uint32_t* pixels, int count, BYTE* row);

}  // namespace w95
