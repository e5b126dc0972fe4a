// Lines, rectangles, pixels and fills, pixel by pixel where Windows is exact.
#include <gtest/gtest.h>

#include "testing/canvas.h"

namespace w95::test {
namespace {

// These colours come back as letters through kLetters, so a shape drawn in a new colour needs an
// entry there before a picture can name it.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const std::map<COLORREF, char> kLetters = {
    {RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}, {kRed, 'r'}, {kBlue, 'b'}, {RGB(0, 255, 0), 'g'}};

// The whole canvas is compared, not just the shape, so a stray pixel in the white margin fails as
// surely as a missing one.
void ExpectPicture(const Canvas& canvas, const std::vector<std::string>& expected) {
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines(expected));
}

TEST(DrawingTest, RectangleOutlinesWithThePenAndFillsInsideWithTheBrush) {
    Canvas canvas(10, 8);
    // The test owns this brush and uses it for both rectangles; it is deleted at the end, once a
    // stock brush has taken its place.
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(canvas.Dc(), red);
    // Right and bottom are exclusive: 1,1,8,6 puts the outline on columns 1 to 7 and rows 1 to 5,
    // which leaves columns 2 to 6 and rows 2 to 4 for the brush.
    ASSERT_TRUE(Rectangle(canvas.Dc(), 1, 1, 8, 6));
    ExpectPicture(canvas, {"..........", ".#######..", ".#rrrrr#..", ".#rrrrr#..", ".#rrrrr#..", ".#######..",
                           "..........", ".........."});
    // Without a pen the fill is one pixel smaller to the right and below.
    canvas.Fill(RGB(255, 255, 255));
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    // Put in order, the corners are 1,1,6,5. An outline would end at column 5 and row 4; with no
    // pen the fill stops at column 4 and row 3.
    Rectangle(canvas.Dc(), 6, 5, 1, 1);  // corners in any order
    ExpectPicture(canvas, {"..........", ".rrrr.....", ".rrrr.....", ".rrrr.....", "..........", "..........",
                           "..........", ".........."});
    // A brush still selected into a DC is not deleted, so the stock objects go back in before
    // DeleteObject.
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(DrawingTest, AWidePenInsideTheFrameKeepsTheRectangleItsSize) {
    Canvas canvas(8, 6);
    // The frame spans columns 1 to 6 and rows 0 to 5. Both pixels of the pen's width go inward, so
    // only columns 3 and 4 of rows 2 and 3 stay open. A solid pen of this width would straddle the
    // edge instead.
    HPEN pen = CreatePen(PS_INSIDEFRAME, 2, kBlue);
    SelectObject(canvas.Dc(), pen);
    // The null brush leaves the hole as it was, so the white in the middle is the canvas showing
    // through.
    SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
    Rectangle(canvas.Dc(), 1, 0, 7, 6);
    ExpectPicture(canvas, {".bbbbbb.", ".bbbbbb.", ".bb..bb.", ".bb..bb.", ".bbbbbb.", ".bbbbbb."});
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(DrawingTest, LinesLeaveOutTheirLastPixelSoJoinedLinesTouchEachPixelOnce) {
    Canvas canvas(8, 6);
    SetROP2(canvas.Dc(), R2_NOT);  // a pixel drawn twice would be back to white
    MoveToEx(canvas.Dc(), 1, 1, nullptr);
    // Each line draws its start and omits its end: this one covers columns 1 to 5, and the corner
    // at 6,1 belongs to the next. The four lines draw 5 + 3 + 5 + 3 = 16 pixels, exactly the
    // outline of a 6 by 4 box.
    LineTo(canvas.Dc(), 6, 1);
    LineTo(canvas.Dc(), 6, 4);
    LineTo(canvas.Dc(), 1, 4);
    LineTo(canvas.Dc(), 1, 1);
    POINT position{};
    // The position moves to the end point given, even though LineTo does not draw that pixel.
    GetCurrentPositionEx(canvas.Dc(), &position);
    EXPECT_EQ(position.x, 1);
    EXPECT_EQ(position.y, 1);
    ExpectPicture(canvas, {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"});
    canvas.Fill(RGB(255, 255, 255));
    // R2_NOT ignores the pen colour, so the normal mode must be back before the next picture is
    // drawn.
    SetROP2(canvas.Dc(), R2_COPYPEN);
    // The first leg draws 0,0 to 3,3 and the second starts at 4,4, so the shared corner appears
    // once. The last point, 7,1, stays white.
    const POINT diagonal[] = {{0, 0}, {4, 4}, {7, 1}};
    ASSERT_TRUE(Polyline(canvas.Dc(), diagonal, 3));
    ExpectPicture(canvas, {"#.......", ".#......", "..#...#.", "...#.#..", "....#...", "........"});
    EXPECT_FALSE(Polyline(canvas.Dc(), diagonal, 1)) << "a polyline needs two points";
}

TEST(DrawingTest, StyledPensFollowTheirDashPatternAndFillGapsOnlyWhenOpaque) {
    struct StyleCase {
        int style;
        int bkMode;
        const char* row;
    };
    // Each pattern can be read off its row. A dot is 3 on and 3 off; a dash is 18 on and 6 off;
    // dash-dot is 9, 6, 3, 6 and dash-dot-dot is 9, 3, 3, 3, 3, 3, both 24 pixels long. The null
    // pen draws nothing, not even its gaps in opaque mode.
    const StyleCase cases[] = {
        {PS_DOT, TRANSPARENT, "###...###...###...###...###...#."},
        {PS_DOT, OPAQUE, "###ggg###ggg###ggg###ggg###ggg#."},
        {PS_DASH, TRANSPARENT, "##################......#######."},
        {PS_DASHDOT, TRANSPARENT, "#########......###......#######."},
        {PS_DASHDOTDOT, TRANSPARENT, "#########...###...###...#######."},
        {PS_NULL, OPAQUE, "................................"},
    };
    for (const StyleCase& style : cases) {
        // A new canvas for each case keeps the previous row's pixels and background mode out of
        // the next.
        Canvas canvas(32, 1);
        // The width has to stay at 1, because a wider styled pen is turned into a solid one.
        HPEN pen = CreatePen(style.style, 1, RGB(0, 0, 0));
        SelectObject(canvas.Dc(), pen);
        SetBkMode(canvas.Dc(), style.bkMode);
        SetBkColor(canvas.Dc(), RGB(0, 255, 0));
        MoveToEx(canvas.Dc(), 0, 0, nullptr);
        // The line ends before column 31, which is why each row closes with a white pixel. The 31
        // pixels drawn are enough to show a 24-pixel pattern starting over.
        LineTo(canvas.Dc(), 31, 0);
        EXPECT_EQ(canvas.Picture(kLetters)[0], style.row) << "style " << style.style << " mode " << style.bkMode;
        SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(DrawingTest, SetPixelAnswersTheColourSetAndNothingOutsideTheClip) {
    Canvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.Dc(), 1, 2, kRed), kRed);
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 2), kRed);
    EXPECT_EQ(canvas.At(1, 2), kRed);
    // On a canvas 4 pixels wide the last column is 3, so 4 is the first one outside.
    EXPECT_EQ(SetPixel(canvas.Dc(), 4, 0, kRed), CLR_INVALID) << "outside the bitmap";
    EXPECT_EQ(GetPixel(canvas.Dc(), -1, 0), CLR_INVALID);
    IntersectClipRect(canvas.Dc(), 0, 0, 2, 2);
    EXPECT_EQ(SetPixel(canvas.Dc(), 3, 3, kRed), CLR_INVALID);
    // At still reads the pixel that GetPixel refuses below, so it can show that the clipped
    // SetPixel changed nothing.
    EXPECT_EQ(canvas.At(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.Dc(), 3, 3), CLR_INVALID);

    // On a monochrome bitmap every colour becomes black or white.
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 1, nullptr);
    HGDIOBJ previous = SelectObject(mono, bitmap);
    // The answer is the colour stored, not the one asked for: light grey comes back as white, and
    // the darker mix on the next line as black.
    EXPECT_EQ(SetPixel(mono, 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(mono, 1, 0, RGB(90, 0, 200)), RGB(0, 0, 0));
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(mono, previous);
    DeleteObject(bitmap);
    DeleteDC(mono);
}

TEST(DrawingTest, OriginsAndClipRegionsDecideWhereAFillLands) {
    Canvas canvas(10, 6);
    // An L-shaped clip region: the fill shows only inside it.
    HRGN clip = CreateRectRgn(0, 0, 3, 6);
    HRGN foot = CreateRectRgn(0, 4, 10, 6);
    // The result goes back into the first operand. Columns 0 to 2 run the full height, and rows 4
    // and 5 the full width.
    CombineRgn(clip, clip, foot, RGN_OR);
    // The DC works from a copy of the region, so the test still owns clip and deletes it at the
    // end.
    SelectClipRgn(canvas.Dc(), clip);
    SetWindowOrgEx(canvas.Dc(), -1, -1, nullptr);  // logical (0,0) is pixel (1,1)
    HBRUSH blue = CreateSolidBrush(kBlue);
    SelectObject(canvas.Dc(), blue);
    // Logical 0 to 7 by 0 to 3 lands on pixels 1 to 8 by 1 to 4. The clip then keeps columns 1 and
    // 2 in rows 1 to 3, and all eight columns in row 4.
    PatBlt(canvas.Dc(), 0, 0, 8, 4, PATCOPY);
    ExpectPicture(canvas, {"..........", ".bb.......", ".bb.......", ".bb.......", ".bbbbbbbb.", ".........."});
    // The clip region stays in device coordinates when the viewport moves.
    canvas.Fill(RGB(255, 255, 255));
    SetViewportOrgEx(canvas.Dc(), 5, 0, nullptr);
    // The window origin still counts, so logical 0,0 is now pixel 6,1. The fill reaches from pixel
    // -4,-9 past the far corner, so the clip alone shapes the picture.
    PatBlt(canvas.Dc(), -10, -10, 30, 30, PATCOPY);
    ExpectPicture(canvas, {"bbb.......", "bbb.......", "bbb.......", "bbb.......", "bbbbbbbbbb", "bbbbbbbbbb"});
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    // The casts give the list a single element type, since region and brush handles are distinct
    // types.
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(clip), static_cast<HGDIOBJ>(foot), static_cast<HGDIOBJ>(blue)})
        DeleteObject(object);
}

TEST(DrawingTest, HatchBrushesPaintTheirBackgroundOnlyWhenOpaque) {
    Canvas canvas(8, 8);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
    SelectObject(canvas.Dc(), hatch);
    SetBkColor(canvas.Dc(), RGB(0, 255, 0));
    // The DC is still in its opaque mode here, so the upper half gets green between the lines; the
    // lower half is painted after the switch to transparent.
    PatBlt(canvas.Dc(), 0, 0, 8, 4, PATCOPY);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    PatBlt(canvas.Dc(), 0, 4, 8, 4, PATCOPY);
    const std::vector<std::string> picture = canvas.Picture(kLetters);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The hatch repeats every 8 pixels from the brush origin, not from the corner of each
            // PatBlt. Row 4, where the second fill begins, therefore has no horizontal line.
            const bool line = x == 0 || y % 8 == 0;
            const char expected = line ? 'b' : y < 4 ? 'g' : '.';
            EXPECT_EQ(picture[y][x], expected) << x << "," << y << Lines(picture);
        }
    // The pattern follows the brush origin.
    SetBrushOrgEx(canvas.Dc(), 3, 0, nullptr);
    canvas.Fill(RGB(255, 255, 255));
    // Row 1 avoids the horizontal line in row 0, leaving only the vertical one, which has moved
    // from column 0 to column 3.
    PatBlt(canvas.Dc(), 0, 1, 8, 1, PATCOPY);
    EXPECT_EQ(canvas.Picture(kLetters)[1], "...b....");
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
}

TEST(DrawingTest, FillRgnAndPaintRgnFillTheRegionInLogicalCoordinates) {
    Canvas canvas(6, 3);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    HBRUSH red = CreateSolidBrush(kRed);
    SetWindowOrgEx(canvas.Dc(), -1, 0, nullptr);
    // The origin shifts the region one pixel right, so logical columns 0 and 1 become pixels 1 and
    // 2. The brush is an argument here, and the selected one plays no part.
    ASSERT_TRUE(FillRgn(canvas.Dc(), region, red));
    // The region now holds logical 3,1 to 5,3, which is pixels 4 and 5 in rows 1 and 2.
    OffsetRgn(region, 3, 1);
    // PaintRgn has no brush argument and uses whatever the DC holds.
    SelectObject(canvas.Dc(), red);
    ASSERT_TRUE(PaintRgn(canvas.Dc(), region));
    ExpectPicture(canvas, {".rr...", ".rr.rr", "....rr"});
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteObject(region);
}

}  // namespace
}  // namespace w95::test
