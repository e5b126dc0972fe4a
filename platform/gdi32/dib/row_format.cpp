// Reading and writing rows of bitmap bits.
#include "gdi32/dib/row_format.h"

#include <bit>

#include "gdi32/objects/palette.h"
#include "gdi32/objects/stock_objects.h"
#include "gdi32/surface/pixel.h"

namespace w95 {
namespace {

// One colour channel of a masked pixel, scaled to 8 bits.
struct Channel {
    int shift = 0;
    int width = 0;
    // Finds the channel's place from its mask, whose set bits must be contiguous: 0x07E0 gives
    // shift 5 and width 6. A zero mask leaves the width 0, for which Read and Write both answer 0.
    explicit Channel(DWORD mask) {
        if (!mask) return;
        shift = std::countr_zero(mask);
        width = std::popcount(mask >> shift);
    }
    // Channels wider than 8 bits keep their top 8; narrower ones are moved up to the top of the
    // byte and their high bits repeated below.
    BYTE Read(DWORD value, DWORD mask) const {
        if (!width) return 0;
        DWORD part = (value & mask) >> shift;
        if (width >= 8) return static_cast<BYTE>(part >> (width - 8));
        // Repeat the high bits so that the largest value becomes 255.
        DWORD scaled = part << (8 - width);
        // For a 5-bit channel, 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132.
        return static_cast<BYTE>(scaled | (scaled >> width));
    }
    // Undoes Read for a 5-bit channel by keeping the high bits: 132 >> 3 is 16 again, and 255
    // gives 31. The result is already shifted into place, so EncodeRow can OR the three channels
    // together.
    DWORD Write(BYTE value, DWORD mask) const {
        if (!width) return 0;
        DWORD part = width >= 8 ? DWORD{value} << (width - 8) : DWORD{value} >> (8 - width);
        return (part << shift) & mask;
    }
};

// A pixel can hold an index past the end of a short colour table; it then shows as black instead
// of reading beyond the vector.
uint32_t ColorAt(const RowFormat& format, unsigned index) {
    return index < format.colors.size() ? format.colors[index] : kBlackPixel;
}

// Searches the table by squared RGB distance, with -1 meaning no candidate yet. A tie keeps the
// lower index, an exact match ends the search, and an empty table gives 0.
BYTE NearestIndex(const RowFormat& format, uint32_t pixel) {
    unsigned best = 0;
    long bestDistance = -1;
    for (unsigned i = 0; i < format.colors.size(); ++i) {
        const uint32_t color = format.colors[i];
        const long dr = long((color >> 16) & 0xFF) - long((pixel >> 16) & 0xFF);
        const long dg = long((color >> 8) & 0xFF) - long((pixel >> 8) & 0xFF);
        const long db = long(color & 0xFF) - long(pixel & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return static_cast<BYTE>(best);
}

}  // namespace

// DecodeRow and EncodeRow divide the depth by 8 in their default branch, so they count on 16 and
// 32 being the depths that reach it.
bool RowFormat::IsSupportedBitCount(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// Depths of 24 and 32 bits match no branch and keep the masks of the struct's initialisers.
RowFormat RowFormat::Default(int bitCount) {
    RowFormat format;
    format.bitCount = bitCount;
    if (bitCount == 16) {
        format.redMask = 0x7C00;
        format.greenMask = 0x03E0;
        format.blueMask = 0x001F;
    } else if (bitCount == 1) {
        format.colors = {kBlackPixel, kWhitePixel};
    } else if (bitCount == 4) {
        format.colors = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                         0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    } else if (bitCount == 8) {
        // The reserved colours at both ends, a 6 by 6 by 6 colour cube between them.
        const auto* palette = FindGdiObjectAs<Palette>(StockObject(DEFAULT_PALETTE));
        format.colors.assign(256, kBlackPixel);
        for (int i = 0; i < 20; ++i) {
            const PALETTEENTRY& entry = palette->entries[i];
            // Colours 0 to 9 keep their place and 10 to 19 move to 246 to 255. The cube then fills
            // 10 to 225, and 226 to 245 stay black.
            format.colors[i < 10 ? i : 236 + i] = PixelFromRgb(entry.peRed, entry.peGreen, entry.peBlue);
        }
        // The cube index is read as three base-6 digits, red first, in steps of 51 so that digit 5
        // gives 255. For i = 100 the digits are 2, 4, 4, which puts (102, 204, 204) at entry 110.
        for (int i = 0; i < 216; ++i)
            format.colors[10 + i] = PixelFromRgb(static_cast<BYTE>(i / 36 * 51), static_cast<BYTE>(i / 6 % 6 * 51),
                                                 static_cast<BYTE>(i % 6 * 51));
    }
    return format;
}

// Rounds the row up to whole alignment units. Ten pixels of 24 bits are 240 bits: 32 bytes when
// aligned to 4, 30 when aligned to 2. The width must not be negative, as the cast would make it
// huge.
size_t RowBytes(int width, int bitCount, int alignment) {
    const size_t bits = static_cast<size_t>(width) * static_cast<size_t>(bitCount);
    const size_t unitBits = static_cast<size_t>(alignment) * 8;
    return (bits + unitBits - 1) / unitBits * static_cast<size_t>(alignment);
}

void DecodeRow(const RowFormat& format, const BYTE* row, uint32_t* pixels, int count) {
    switch (format.bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
        for (int x = 0; x < count; ++x) pixels[x] = ColorAt(format, (row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        // Even pixels sit in the high half of the byte, odd ones in the low half.
        for (int x = 0; x < count; ++x) pixels[x] = ColorAt(format, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
        break;
    case 8:
        for (int x = 0; x < count; ++x) pixels[x] = ColorAt(format, row[x]);
        break;
    case 24:
        // The bytes are stored blue, green, red.
        for (int x = 0; x < count; ++x) pixels[x] = PixelFromRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        break;
    default: {
        const Channel red(format.redMask), green(format.greenMask), blue(format.blueMask);
        const int bytes = format.bitCount / 8;
        for (int x = 0; x < count; ++x) {
            DWORD value = 0;
            // Assembled from the lowest byte up, so neither the row's alignment nor the machine's
            // byte order matters.
            for (int b = 0; b < bytes; ++b) value |= DWORD{row[bytes * x + b]} << (8 * b);
            pixels[x] = PixelFromRgb(red.Read(value, format.redMask), green.Read(value, format.greenMask),
                                     blue.Read(value, format.blueMask));
        }
    }
    }
}

void EncodeRow(const RowFormat& format, const uint32_t* pixels, int count, BYTE* row) {
    switch (format.bitCount) {
    case 1:
    case 4:
    case 8: {
        const int bits = format.bitCount;
        const int perByte = 8 / bits;
        uint32_t lastPixel = ~0u;
        BYTE lastIndex = 0;
        for (int x = 0; x < count; ++x) {
            // A run of equal pixels reuses the index just found and spares a table search for
            // each.
            if (pixels[x] != lastPixel) {
                lastPixel = pixels[x];
                lastIndex = NearestIndex(format, pixels[x] & kPixelColorBits);
            }
            // Mirrors DecodeRow's bit order: at 4 bits, x = 0 is shifted by 4 and x = 1 by 0.
            const int shift = (perByte - 1 - x % perByte) * bits;
            BYTE& byte = row[x / perByte];
            const BYTE mask = static_cast<BYTE>(((1 << bits) - 1) << shift);
            // Replaces this pixel's bits alone, so pixels from `count` on in the last byte keep
            // what the caller left there.
            byte = static_cast<BYTE>((byte & ~mask) | ((lastIndex << shift) & mask));
        }
        break;
    }
    case 24:
        for (int x = 0; x < count; ++x) {
            row[3 * x] = static_cast<BYTE>(pixels[x]);
            row[3 * x + 1] = static_cast<BYTE>(pixels[x] >> 8);
            row[3 * x + 2] = static_cast<BYTE>(pixels[x] >> 16);
        }
        break;
    default: {
        const Channel red(format.redMask), green(format.greenMask), blue(format.blueMask);
        const int bytes = format.bitCount / 8;
        for (int x = 0; x < count; ++x) {
            const uint32_t p = pixels[x];
            DWORD value = red.Write(static_cast<BYTE>(p >> 16), format.redMask) |
                          green.Write(static_cast<BYTE>(p >> 8), format.greenMask) |
                          blue.Write(static_cast<BYTE>(p), format.blueMask);
            for (int b = 0; b < bytes; ++b) row[bytes * x + b] = static_cast<BYTE>(value >> (8 * b));
        }
    }
    }
}

}  // namespace w95
