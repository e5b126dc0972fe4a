// Ternary raster operations: every one of the 256 as a truth table over pattern, source
// and destination, and the named ones on whole colours.
#include <gtest/gtest.h>

#include "testing/canvas.h"

namespace w95::test {
namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// Eight pixels, white where bit `bit` of the column number is set.
HBITMAP ColumnBits(int bit) {
    DWORD bits[8];
    for (int column = 0; column < 8; ++column) bits[column] = (column >> bit) & 1 ? 0xFFFFFF : 0;
    return CreateBitmap(8, 1, 1, 32, bits);
}

// With the inputs laid out this way, a column's number is also its index into the operation's
// truth table, so one 8-pixel blit checks all eight input combinations. Table 0xCC has bits 2, 3,
// 6 and 7 set, the columns where the source is white, and so it copies the source.
TEST(RasterOpTest, EveryTernaryOperationFollowsItsTruthTable) {
    // Column i holds pattern bit 2, source bit 1 and destination bit 0 of i.
    Canvas destination(8, 1);
    HBITMAP patternBits = ColumnBits(2);
    // The pattern is 8 pixels wide, like the canvas, and starts at the brush origin, so its column
    // i falls on canvas column i.
    HBRUSH pattern = CreatePatternBrush(patternBits);
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP sourceBits = ColumnBits(1);
    HGDIOBJ previous = SelectObject(source, sourceBits);
    SelectObject(destination.Dc(), pattern);
    for (int table = 0; table < 256; ++table) {
        // Each blit overwrites the destination, which is an input as well, so it is laid out
        // afresh for every table.
        for (int column = 0; column < 8; ++column) SetPixel(destination.Dc(), column, 0, column & 1 ? kWhite : kBlack);
        // The truth table sits in bits 16 to 23 of the operation code. The low word is left at
        // zero here, so the blit has to go by the table alone.
        ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 8, 1, source, 0, 0, static_cast<DWORD>(table) << 16));
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(destination.At(column, 0), (table >> column) & 1 ? kWhite : kBlack)
                << "table 0x" << std::hex << table << " column " << column;
    }
    // Pattern and source bitmap both leave their DCs before anything is deleted.
    SelectObject(destination.Dc(), GetStockObject(WHITE_BRUSH));
    SelectObject(source, previous);
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(pattern), static_cast<HGDIOBJ>(patternBits), static_cast<HGDIOBJ>(sourceBits)})
        DeleteObject(object);
    DeleteDC(source);
}

TEST(RasterOpTest, NamedOperationsCombineEachColourBit) {
    struct NamedCase {
        const char* name;
        DWORD rop;
        // Works on whole colours at once. The lambdas capture nothing, which is what lets them
        // convert to a plain function pointer.
        DWORD (*expected)(DWORD p, DWORD s, DWORD d);
    };
    const NamedCase cases[] = {
        {"SRCCOPY", SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
        {"SRCPAINT", SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
        {"SRCAND", SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }},
        {"MERGECOPY", MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](DWORD, DWORD s, DWORD d) { return ~s | d; }},
        {"PATCOPY", PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
        {"PATPAINT", PATPAINT, [](DWORD p, DWORD s, DWORD d) { return p | ~s | d; }},
        {"PATINVERT", PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, [](DWORD, DWORD, DWORD) { return DWORD{0}; }},
        {"WHITENESS", WHITENESS, [](DWORD, DWORD, DWORD) { return ~DWORD{0}; }},
    };
    // The red bytes 0xF0, 0xCC and 0xAA run through all eight combinations of pattern, source and
    // destination bits, so red alone tells any two different operations apart. SRCERASE, for
    // example, gives 0xCC & ~0xAA = 0x44. Green and blue differ from red, so mixed-up channels
    // show too.
    const COLORREF p = RGB(0xF0, 0x3C, 0x99), s = RGB(0xCC, 0x5A, 0x0F), d = RGB(0xAA, 0xE1, 0x66);
    Canvas source(1, 1, s);
    Canvas destination(1, 1);
    HBRUSH brush = CreateSolidBrush(p);
    SelectObject(destination.Dc(), brush);
    for (const NamedCase& named : cases) {
        // The previous operation left its result in this pixel, so the destination colour is
        // restored first.
        destination.Fill(d);
        ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, named.rop)) << named.name;
        // The mask drops the top byte, which the operations with ~ set but which is no part of an
        // RGB colour.
        EXPECT_EQ(destination.At(0, 0), named.expected(p, s, d) & 0xFFFFFF) << named.name;
    }
    // PatBlt takes the operations without a source, and refuses the others.
    destination.Fill(d);
    // In red this gives 0xF0 ^ 0xAA = 0x5A.
    EXPECT_TRUE(PatBlt(destination.Dc(), 0, 0, 1, 1, PATINVERT));
    EXPECT_EQ(destination.At(0, 0), (p ^ d) & 0xFFFFFF);
    // PatBlt has no source DC to read, so an operation that needs one fails.
    EXPECT_FALSE(PatBlt(destination.Dc(), 0, 0, 1, 1, SRCCOPY));
    SelectObject(destination.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

}  // namespace
}  // namespace w95::test
