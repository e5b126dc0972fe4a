// Drawing objects: making and describing them, stock objects, and deleting what a DC
// still holds.
#include <gtest/gtest.h>
#include <win32/win32.h>

namespace {

TEST(ObjectTest, StockObjectsAreTheSameEveryTimeAndCannotBeDestroyed) {
    struct StockCase {
        int index;
        DWORD type;
    };
    const StockCase cases[] = {{WHITE_BRUSH, OBJ_BRUSH},     {BLACK_BRUSH, OBJ_BRUSH},  {NULL_BRUSH, OBJ_BRUSH},
                               {WHITE_PEN, OBJ_PEN},         {NULL_PEN, OBJ_PEN},       {SYSTEM_FONT, OBJ_FONT},
                               {DEFAULT_GUI_FONT, OBJ_FONT}, {DEFAULT_PALETTE, OBJ_PAL}};
    for (const StockCase& stock : cases) {
        HGDIOBJ object = GetStockObject(stock.index);
        ASSERT_NE(object, nullptr) << stock.index;
        EXPECT_EQ(object, GetStockObject(stock.index));
        EXPECT_EQ(GetObjectType(object), stock.type) << stock.index;
        // Deleting a stock object reports success and does nothing, so a program that deletes
        // whatever SelectObject returned comes to no harm. The type is asked for again to prove
        // the object survived.
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(GetObjectType(object), stock.type) << "still there: " << stock.index;
    }
    // Index 9 is a gap among the stock numbers and 99 lies past their end; both give null rather
    // than some neighbouring object.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);

    LOGFONTA font{};
    // GetObjectA returns the number of bytes written, so equality with the structure size means
    // the description was filled in completely.
    ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_STREQ(font.lfFaceName, "System");
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    LOGBRUSH brush{};
    GetObjectA(GetStockObject(NULL_BRUSH), sizeof brush, &brush);
    EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_NULL));
    WORD entries = 0;
    // A palette describes itself with a single WORD, its number of entries, hence the 2 bytes.
    EXPECT_EQ(GetObjectA(GetStockObject(DEFAULT_PALETTE), sizeof entries, &entries), 2);
    EXPECT_EQ(entries, 20);
}

TEST(ObjectTest, AnObjectSelectedIntoADcIsNotDestroyed) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    // This also pins the brush a new memory DC starts with, which is the one put back further
    // down.
    ASSERT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    // The DC's original bitmap is kept because it has to be selected again to release this one.
    HGDIOBJ first = SelectObject(dc, bitmap);
    for (HGDIOBJ selected : {static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(bitmap)}) {
        // While a DC holds the object, deletion fails and the handle goes on working; the brush
        // still gives its colour below.
        EXPECT_FALSE(DeleteObject(selected));
        EXPECT_NE(GetObjectType(selected), 0u) << "kept";
    }
    LOGBRUSH log{};
    EXPECT_EQ(GetObjectA(brush, sizeof log, &log), static_cast<int>(sizeof log));
    EXPECT_EQ(log.lbColor, RGB(1, 2, 3));

    // Selecting something else is what frees each object. Only after both swaps can the two
    // deletions succeed.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, first);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    // After a real deletion the handle has no type and describes nothing: both questions answer 0.
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectA(brush, sizeof log, &log), 0);
    DeleteDC(dc);
}

TEST(ObjectTest, ABitmapIsInOneMemoryDcAtATime) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    // Success returns the bitmap that was selected before, so any non-null answer means the
    // selection took place.
    EXPECT_NE(SelectObject(first, bitmap), nullptr);
    // The first DC still holds the bitmap, so the second is refused and keeps what it had.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr) << "only memory DCs hold bitmaps";
    DeleteDC(first);  // deleting the DC lets the bitmap go
    // The same call that failed above now succeeds; nothing but the deletion of the first DC lies
    // between them that could have released the bitmap.
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    DeleteDC(second);
    DeleteDC(screen);
    // Deleting the second DC released the bitmap but did not destroy it, so it remains the test's
    // to delete.
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(ObjectTest, PensAndBrushesDescribeThemselves) {
    HPEN pen = CreatePen(PS_DOT, 0, RGB(9, 8, 7));
    LOGPEN log{};
    EXPECT_EQ(GetObjectA(pen, sizeof log, &log), static_cast<int>(sizeof log));
    EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(log.lopnColor, RGB(9, 8, 7));
    // With no buffer the call writes nothing and returns the size to allocate.
    EXPECT_EQ(GetObjectA(pen, 0, nullptr), static_cast<int>(sizeof log)) << "the size a description needs";
    HPEN wide = CreatePen(PS_DASH, 3, 0);
    // The dash style is dropped when the pen is made, not when it draws, so the description
    // already says solid.
    GetObjectA(wide, sizeof log, &log);
    EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_SOLID)) << "wide styled pens draw solid";
    // An unknown style gives no pen at all rather than a solid one.
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);

    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    LOGBRUSH brush{};
    GetObjectA(hatch, sizeof brush, &brush);
    EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(brush.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
    // Hatch styles run from 0 to 5, so 6 is the first invalid one.
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);

    // A pattern brush keeps its own copy: the bitmap may go first.
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HBRUSH pattern = CreatePatternBrush(bitmap);
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectType(pattern), static_cast<DWORD>(OBJ_BRUSH));
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(wide), static_cast<HGDIOBJ>(hatch),
                           static_cast<HGDIOBJ>(pattern)})
        EXPECT_TRUE(DeleteObject(object));
}

TEST(ObjectTest, AbsurdBitmapSizesFailWithAnErrorInsteadOfExhaustingMemory) {
    // Clearing the error first means a code left by an earlier call cannot satisfy the check.
    SetLastError(0);
    // At 4 bytes a pixel this would take 40,000,000,000 bytes, more than 32 bits can count, so a
    // size computed in 32 bits would wrap and look affordable.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 100000, 100000), nullptr);
    // 20000 by 20000 is 400 million pixels. The limit therefore has to apply to the product, not
    // just to each side.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 20000, 20000), nullptr) << "each side fits, the whole does not";
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
    // A negative width is a bad argument, reported differently from a size that is merely too
    // large.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CreateBitmap(4, 4, 1, 7, nullptr), nullptr) << "no such depth";
    DeleteDC(screen);
}

TEST(ObjectTest, BitmapBitsRoundTripInTheBitmapsOwnRowFormat) {
    // A monochrome 10 by 2 bitmap: rows of one 16-bit word each.
    const BYTE bits[] = {0xA5, 0xC0, 0xFF, 0x40};
    HBITMAP bitmap = CreateBitmap(10, 2, 1, 1, bits);
    // Without a buffer the call answers the size needed: 2 rows of 2 bytes.
    EXPECT_EQ(GetBitmapBits(bitmap, 0, nullptr), 4);
    BYTE back[4] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof back, back), 4);
    EXPECT_EQ(back[0], 0xA5);
    EXPECT_EQ(back[1] & 0xC0, 0xC0) << "bits past the width are padding";
    EXPECT_EQ(back[2], 0xFF);
    // 0x40 under the mask means pixel 8 is clear and pixel 9 is set. The six bits below carry no
    // pixels and are not compared.
    EXPECT_EQ(back[3] & 0xC0, 0x40);
    DeleteObject(bitmap);
}

}  // namespace
