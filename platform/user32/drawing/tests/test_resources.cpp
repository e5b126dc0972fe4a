// The drawing tests' resource table: good bitmaps and icons, and damaged ones.
#include "test_resources.h"

#include <win32/win32.h>

namespace w95::test {
namespace {

#pragma pack(push, 1)
// Builds the bitmaps and icons that the drawing tests load, as constant structures laid out like
// the resources themselves, and lists them by id. An icon takes two steps: a group entry gives an
// image's size and id, and that id leads to an RT_ICON resource holding the pixels. Damaged
// entries reuse good data with a shorter length or carry false header fields. The tests' expected
// letters depend on these bytes.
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
struct CoreDib {
    BITMAPCOREHEADER header;
    BYTE row[8];
};
#pragma pack(pop)

// The image size stays 0, which BI_RGB allows, so a reader has to work it out from width, height
// and bit count.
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
const ColorDib kAbsurd = {Info(100000, 100000, 8, 4), {}, {}};
// 2^28 colours of 4 bytes would take 2^30 bytes, far more than the resource holds.
const ColorDib kEndless = {Info(3, 2, 24, 0x10000000), {}, {}};

// A 4-bit icon image of N by N pixels: `fill` everywhere but in the two left columns,
// which the mask makes transparent (with black colour bits, as icons have them).
template <int N>
struct IconImage {
    // This structure isn't byte-packed, but its parts are multiples of 4 bytes long, so no padding
    // comes between them.
    BITMAPINFOHEADER header;
    RGBQUAD colors[16];
    BYTE colorRows[N][N / 2];
    // One bit per pixel, padded to 4 bytes: 16 pixels use two of them, 32 pixels all four.
    BYTE maskRows[N][4];
};

template <int N>
constexpr IconImage<N> MakeIcon(BYTE fill) {
    IconImage<N> image{};
    // An icon's header counts the colour rows and the mask rows together, so the height is twice
    // N.
    image.header = Info(N, 2 * N, 4, 16);
    const RGBQUAD vga[16] = {{0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
                             {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
                             {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
                             {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};
    for (int i = 0; i < 16; ++i) image.colors[i] = vga[i];
    for (int y = 0; y < N; ++y) {
        image.colorRows[y][0] = 0;  // pixels 0 and 1 black, the rest `fill`
        // One byte holds two pixels, so the index goes into both halves: 9 becomes 0x99.
        for (int x = 1; x < N / 2; ++x) image.colorRows[y][x] = static_cast<BYTE>(fill << 4 | fill);
        // 0xC0 sets the top two bits, making pixels 0 and 1 transparent. The other mask bits are 0
        // from the initialization, so the rest is opaque.
        image.maskRows[y][0] = 0xC0;
    }
    return image;
}

// The colours are stored blue, green, red: entry 9 is {0, 0, 255}, red, and entry 12 is {255, 0,
// 0}, blue.
constexpr BYTE kVgaRed = 9;
constexpr BYTE kVgaBlue = 12;
const IconImage<16> kSmallIcon = MakeIcon<16>(kVgaBlue);
const IconImage<32> kLargeIcon = MakeIcon<32>(kVgaRed);

#pragma pack(push, 1)
// An entry is 14 bytes long. Without byte packing it would grow to 16, and the second entry of a
// group would be read from the wrong place.
struct IconGroupEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInResource;
    WORD id;
};
template <int Count>
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[Count];
};
#pragma pack(pop)

const IconGroup<2> kGroup = {0,
                             1,
                             2,
                             {{16, 16, 16, 0, 1, 4, sizeof kSmallIcon, kSmallIconImage},
                              {32, 32, 16, 0, 1, 4, sizeof kLargeIcon, kLargeIconImage}}};
// The entry states the full length, while the RT_ICON resource it leads to is listed 10 bytes
// shorter.
const IconGroup<1> kCutGroup = {0, 1, 1, {{32, 32, 16, 0, 1, 4, sizeof kLargeIcon, kCutIconImage}}};
// The count of 0 makes the group empty; the one entry in the array is just zeros.
const IconGroup<1> kEmptyGroup = {0, 1, 0, {}};

// The large icon is 40 + 64 + 512 + 128 = 744 bytes, so dropping 10 cuts into the mask, which
// comes last. The entry of zeros ends the table.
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
    {RT_GROUP_ICON, kIconGroup, &kGroup, sizeof kGroup},
    {RT_GROUP_ICON, kCutIconGroup, &kCutGroup, sizeof kCutGroup},
    {RT_GROUP_ICON, kEmptyIconGroup, &kEmptyGroup, sizeof kEmptyGroup},
    {RT_ICON, kSmallIconImage, &kSmallIcon, sizeof kSmallIcon},
    {RT_ICON, kLargeIconImage, &kLargeIcon, sizeof kLargeIcon},
    {RT_ICON, kCutIconImage, &kLargeIcon, sizeof kLargeIcon - 10},
    {0, 0, nullptr, 0},
};

}  // namespace
}  // namespace w95::test

W95_DEFINE_RESOURCE_TABLE(w95::test::kResources)
