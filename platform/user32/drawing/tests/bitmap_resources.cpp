// The drawing tests' resource table: good bitmaps and damaged ones.
#include "bitmap_resources.h"

#include <win32/win32.h>

namespace w95::test {
namespace {

#pragma pack(push, 1)
// Builds packed DIBs as constant structures and lists them in a resource table under the ids that
// the tests load. Byte packing keeps padding out, so sizeof is the exact resource length. Damage
// comes in two forms: a good bitmap listed with too short a length, or a header whose numbers are
// false.
struct ColorDib {
    BITMAPINFOHEADER header;
    RGBQUAD colors[4];
    BYTE rows[2][4];  // bottom row first
};
struct MonoDib {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
    BYTE rows[2][4];
};
// Two 24-bit pixels take 6 bytes, and the row is padded to 8.
struct CoreDib {
    BITMAPCOREHEADER header;
    BYTE row[8];
};
#pragma pack(pop)

constexpr BITMAPINFOHEADER Info(LONG width, LONG height, WORD bitCount, DWORD colorsUsed) {
    return {sizeof(BITMAPINFOHEADER), width, height, 1, bitCount, BI_RGB, 0, 0, 0, colorsUsed, 0};
}

// Index 0 red, 1 green, 2 blue, 3 white; 0xFF is past the table and shows black.
const ColorDib kColor = {Info(3, 2, 8, 4),
                         {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}},
                         {{3, 0xFF, 0, 0}, {0, 1, 2, 0}}};
const MonoDib kMono = {Info(8, 2, 1, 2), {{0, 0, 0, 0}, {255, 255, 255, 0}}, {{0x0F, 0, 0, 0}, {0xF0, 0, 0, 0}}};
const CoreDib kCore = {{sizeof(BITMAPCOREHEADER), 2, 1, 1, 24}, {255, 0, 0, 0, 255, 0, 0, 0}};
const ColorDib kNoSize = {{0, 3, 2, 1, 8, BI_RGB, 0, 0, 0, 4, 0}, {}, {}};
// At one byte per pixel this claims 10,000,000,000 bytes, more than 32 bits can count.
const ColorDib kAbsurd = {Info(100000, 100000, 8, 4), {}, {}};
const ColorDib kEndless = {Info(3, 2, 24, 0x10000000), {}, {}};

// kColor is 40 + 16 + 8 = 64 bytes long. The cut entries keep 63 of them, 46 (one and a half
// colours) and 20 (half the header). The entry of zeros ends the table.
const W95_RESOURCE kResources[] = {
    {RT_BITMAP, kColorBitmap, &kColor, sizeof kColor},
    {RT_BITMAP, kMonoBitmap, &kMono, sizeof kMono},
    {RT_BITMAP, kCoreBitmap, &kCore, sizeof kCore},
    {RT_BITMAP, kBitsCutShort, &kColor, sizeof kColor - 1},
    {RT_BITMAP, kColorTableCutShort, &kColor, sizeof(BITMAPINFOHEADER) + 6},
    {RT_BITMAP, kHeaderCutShort, &kColor, 20},
    {RT_BITMAP, kNoHeaderSize, &kNoSize, sizeof kNoSize},
    {RT_BITMAP, kAbsurdSize, &kAbsurd, sizeof kAbsurd},
    {RT_BITMAP, kEndlessColorTable, &kEndless, sizeof kEndless},
    {0, 0, nullptr, 0},
};

}  // namespace
}  // namespace w95::test

W95_DEFINE_RESOURCE_TABLE(w95::test::kResources)
