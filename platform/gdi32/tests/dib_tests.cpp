// Device-independent bitmaps: their bits at every depth, their orientation, colour tables
// and palettes, DIB sections, and headers that must be refused.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "testing/canvas.h"

namespace w95::test {
namespace {

// A BITMAPINFO with room for a full colour table.
struct DibHeader {
    // Must stay first, with the colours right behind it: the tests cast the struct to BITMAPINFO,
    // which has that layout.
    BITMAPINFOHEADER header;
    // 256 entries are enough for an 8-bit DIB, the deepest that needs a table, so GetDIBits has
    // room to write one.
    RGBQUAD colors[256];
};

// A positive height means bottom-up rows and a negative one top-down. The zero fields are valid
// for BI_RGB: the image size may be left out, and no colour count means the full table for the
// depth.
DibHeader Header(int width, int height, WORD bitCount) {
    DibHeader info{};
    info.header = {sizeof(BITMAPINFOHEADER), width, height, 1, bitCount, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

// Black and white come first, so limiting the index to two colours gives a picture that 1 bit can
// hold.
const COLORREF kColors[4] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)};

TEST(DibTest, BitsOfEveryDepthRoundTripThroughABitmap) {
    // A 5 by 3 picture of colours every depth holds exactly (1 bit: black and white only).
    const int width = 5, height = 3;
    for (WORD bitCount : {1, 4, 8, 16, 24, 32}) {
        const int colorCount = bitCount == 1 ? 2 : 4;
        Canvas canvas(width, height);
        // The index runs 0 1 2 3 0 along the first row and 2 3 0 1 2 along the second when four
        // colours are in use.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) SetPixel(canvas.Dc(), x, y, kColors[(x + 2 * y) % colorCount]);
        DibHeader info = Header(width, height, bitCount);
        // With null bits the call only completes the header, and the size it reports is used for
        // the buffer below.
        ASSERT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, height, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS),
                  height);
        // Rows are padded to a multiple of 4 bytes: 5 pixels take 4 bytes at 1 bit, 12 at 16 bits
        // and 16 at 24 bits.
        const DWORD rowBytes = (width * bitCount + 31) / 32 * 4;
        EXPECT_EQ(info.header.biSizeImage, rowBytes * height) << bitCount;
        std::vector<BYTE> bits(info.header.biSizeImage);
        SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));  // any state: the bitmap stays selected
        ASSERT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, height, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS),
                  height)
            << bitCount;

        // Green is not among kColors, so a pixel that SetDIBits failed to write would show.
        Canvas copy(width, height, RGB(0, 255, 0));
        ASSERT_EQ(SetDIBits(copy.Dc(), copy.Bitmap(), 0, height, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS),
                  height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(copy.At(x, y), kColors[(x + 2 * y) % colorCount]) << bitCount << " bits at " << x << "," << y;
    }
}

TEST(DibTest, BottomUpBitsStartWithTheBottomRowAndTopDownWithTheTop) {
    // Two rows of one 24-bit pixel each: red first in memory, blue second.
    const BYTE bits[] = {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0};
    for (LONG height : {2, -2}) {
        // Each row is 3 bytes in blue, green, red order and a fourth that pads it to 4.
        DibHeader info = Header(1, height, 24);
        Canvas canvas(1, 2);
        ASSERT_EQ(StretchDIBits(canvas.Dc(), 0, 0, 1, 2, 0, 0, 1, 2, bits, reinterpret_cast<BITMAPINFO*>(&info),
                                DIB_RGB_COLORS, SRCCOPY),
                  2);
        // For height 2 the first row in memory is the bottom one, so red lands below and blue on
        // top; for -2 it is the other way round.
        const COLORREF top = height > 0 ? RGB(0, 0, 255) : RGB(255, 0, 0);
        EXPECT_EQ(canvas.At(0, 0), top) << height;
        // Wiped to white, so the next check cannot pass on pixels the previous call left.
        canvas.Fill(RGB(255, 255, 255));
        // The 0 and 2 before the bits are the first scan line and the number of lines supplied;
        // the return value counts lines.
        ASSERT_EQ(SetDIBitsToDevice(canvas.Dc(), 0, 0, 1, 2, 0, 0, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&info),
                                    DIB_RGB_COLORS),
                  2);
        EXPECT_EQ(canvas.At(0, 0), top) << height;
        EXPECT_NE(canvas.At(0, 1), top) << height;
        // Source rows of a bottom-up DIB count from its bottom edge.
        canvas.Fill(RGB(255, 255, 255));
        // Source row 0 is the bottom row of the bottom-up DIB and the top row of the top-down one.
        // Both come first in memory, so red is expected either way.
        StretchDIBits(canvas.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                      SRCCOPY);
        EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0)) << height;
    }
}

TEST(DibTest, GetDibitsWithNoDepthDescribesTheBitmap) {
    HBITMAP mono = CreateBitmap(13, 7, 1, 1, nullptr);
    BITMAPINFO info{};
    // The depth stays 0, which asks GetDIBits to describe the bitmap and not to convert it.
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    EXPECT_NE(GetDIBits(nullptr, mono, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biWidth, 13);
    EXPECT_EQ(info.bmiHeader.biHeight, 7);
    EXPECT_EQ(info.bmiHeader.biBitCount, 1);
    // 13 pixels of 1 bit round up to 4 bytes a row, for 7 rows.
    EXPECT_EQ(info.bmiHeader.biSizeImage, 4u * 7);
    DeleteObject(mono);
}

TEST(DibTest, PaletteColoursComeFromTheSelectedPalette) {
    struct {
        // Laid out like LOGPALETTE, which declares a single entry, but with room for three.
        WORD version;
        WORD count;
        PALETTEENTRY entries[3];
    } logical = {0x300, 3, {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
    ASSERT_NE(palette, nullptr);
    Canvas canvas(3, 1);
    HPALETTE previous = SelectPalette(canvas.Dc(), palette, FALSE);
    EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.Dc()), 0u) << "a 32-bit display maps no entries";

    // An 8-bit DIB whose table holds palette indexes 2, 0, 1.
    struct {
        BITMAPINFOHEADER header;
        // DIB_PAL_COLORS makes the colour table a list of 16-bit palette indexes where RGBQUADs
        // would otherwise stand.
        WORD indexes[3];
    } info = {{sizeof(BITMAPINFOHEADER), 3, 1, 1, 8, BI_RGB, 0, 0, 0, 3, 0}, {2, 0, 1}};
    // Three pixels and one byte of padding.
    const BYTE bits[4] = {0, 1, 2, 0};
    StretchDIBits(canvas.Dc(), 0, 0, 3, 1, 0, 0, 3, 1, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_PAL_COLORS,
                  SRCCOPY);
    // Two lookups in a row: pixel value 0 picks table slot 0, which holds index 2, and palette
    // entry 2 is (70, 80, 90).
    EXPECT_EQ(canvas.At(0, 0), RGB(70, 80, 90));
    EXPECT_EQ(canvas.At(1, 0), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(2, 0), RGB(40, 50, 60));
    // PALETTEINDEX names the palette entry directly, without the DIB's table, so 1 is (40, 50,
    // 60).
    EXPECT_EQ(SetPixel(canvas.Dc(), 0, 0, PALETTEINDEX(1)), RGB(40, 50, 60));
    // Entry 2 is off by 2, 1 and 5, while entry 1 is off by 28, 29 and 35.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(68, 79, 95)), 2u);
    PALETTEENTRY entry{};
    EXPECT_EQ(GetPaletteEntries(palette, 1, 1, &entry), 1u);
    EXPECT_EQ(entry.peGreen, 50);
    EXPECT_FALSE(DeleteObject(palette)) << "still selected";
    // The old palette must be put back first, since a selected palette cannot be deleted.
    SelectPalette(canvas.Dc(), previous, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(DibTest, ADibSectionsBitsAreItsPixels) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, section);
    SetPixel(dc, 0, 2, RGB(1, 2, 3));  // the bottom row comes first in a bottom-up section
    // A pixel keeps red in the third byte and blue in the lowest, the reverse of COLORREF, so (1,
    // 2, 3) reads 0x010203.
    EXPECT_EQ(static_cast<DWORD*>(bits)[0], 0x010203u);
    // Index 3 is the last pixel of the first row in memory, which is (3, 2) on the DC. Writing
    // through the pointer must show there without any call to copy it.
    static_cast<DWORD*>(bits)[3] = 0x00FF00;
    EXPECT_EQ(GetPixel(dc, 3, 2), RGB(0, 255, 0));
    DIBSECTION described{};
    EXPECT_EQ(GetObjectA(section, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.dsBm.bmBits, bits);
    EXPECT_EQ(described.dsBm.bmWidthBytes, 16);
    EXPECT_EQ(described.dsBmih.biHeight, 3);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(section);
}

TEST(DibTest, DamagedOrAbsurdHeadersAreRefused) {
    struct BadCase {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*damage)(BITMAPINFOHEADER&);
        DWORD error;
    };
    const BadCase cases[] = {
        {"no header size", [](BITMAPINFOHEADER& h) { h.biSize = 0; }, ERROR_INVALID_PARAMETER},
        {"odd header size", [](BITMAPINFOHEADER& h) { h.biSize = 41; }, ERROR_INVALID_PARAMETER},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }, ERROR_INVALID_PARAMETER},
        {"no such depth", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }, ERROR_INVALID_PARAMETER},
        {"no width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }, ERROR_INVALID_PARAMETER},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }, ERROR_INVALID_PARAMETER},
        {"unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 9; }, ERROR_INVALID_PARAMETER},
        {"masks on 8 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; }, ERROR_INVALID_PARAMETER},
        {"a colour table past any depth's",
         [](BITMAPINFOHEADER& h) {
             // 24-bit pixels carry their own colours and need no table, so the count itself is
             // what has to be refused.
             h.biBitCount = 24;
             h.biClrUsed = 100000;
         },
         ERROR_INVALID_PARAMETER},
        {"absurd size", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 100000; }, ERROR_NOT_ENOUGH_MEMORY},
    };
    const BYTE bits[64] = {};
    Canvas canvas(2, 2);
    for (const BadCase& bad : cases) {
        // Each case starts from a fresh, valid 2 by 2 header, so one case's damage cannot carry
        // into the next.
        DibHeader info = Header(2, 2, 8);
        bad.damage(info.header);
        auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
        // Cleared so that the error read below comes from this case and not from an earlier one.
        SetLastError(0);
        EXPECT_EQ(SetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 2, bits, bmi, DIB_RGB_COLORS), 0) << bad.name;
        EXPECT_EQ(GetLastError(), bad.error) << bad.name;
        // The other two ways in must refuse the same header; the error code is compared after
        // SetDIBits alone.
        EXPECT_EQ(CreateDIBitmap(canvas.Dc(), &info.header, CBM_INIT, bits, bmi, DIB_RGB_COLORS), nullptr) << bad.name;
        EXPECT_EQ(StretchDIBits(canvas.Dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, bmi, DIB_RGB_COLORS, SRCCOPY), 0)
            << bad.name;
    }
}

}  // namespace
}  // namespace w95::test
