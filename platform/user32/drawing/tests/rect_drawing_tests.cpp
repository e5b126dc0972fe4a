// FillRect, FrameRect, InvertRect and the dotted focus frame, pixel by pixel.
#include <gtest/gtest.h>

#include "testing/canvas.h"

namespace w95::test {
namespace {

// Draws filled, framed, inverted and focus rectangles on small canvases and compares the pixels.
// The steps within a test build on each other: the frames are drawn over the earlier fill, and the
// inverting calls are repeated to show that a second one restores the picture.
const std::map<COLORREF, char> kLetters = {
    {RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}, {RGB(192, 192, 192), 'f'}, {RGB(0, 0, 255), 'b'}};

TEST(RectDrawingTest, FillRectTakesBrushesAndSystemColourNumbers) {
    Canvas canvas(6, 4);
    RECT rect{1, 1, 4, 3};
    // A system colour is passed as its number plus 1, which keeps colour 0 apart from a null
    // brush.
    ASSERT_TRUE(FillRect(canvas.Dc(), &rect, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"......", ".fff..", ".fff..", "......"}));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // This rectangle is 3 by 2, so a frame one pixel thick covers it completely.
    ASSERT_TRUE(FrameRect(canvas.Dc(), &rect, blue));
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"......", ".bbb..", ".bbb..", "......"}));
    RECT wide{0, 0, 6, 4};
    FrameRect(canvas.Dc(), &wide, blue);
    // The inside is columns 1 to 4 of rows 1 and 2: three pixels still blue from the smaller frame
    // and one white.
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"bbbbbb", "bbbb.b", "bbbb.b", "bbbbbb"}))
        << "the inside is left alone";
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH)) << "the DC's brush stays";
    DeleteObject(blue);

    canvas.Fill(RGB(255, 255, 255));
    ASSERT_TRUE(InvertRect(canvas.Dc(), &rect));
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"......", ".###..", ".###..", "......"}));
    InvertRect(canvas.Dc(), &rect);
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"......", "......", "......", "......"}));
}

TEST(RectDrawingTest, TheFocusFrameInvertsEveryOtherPixelOfItsEdgeAndGoesAwayWhenDrawnAgain) {
    Canvas canvas(9, 7, RGB(192, 192, 192));
    SetTextColor(canvas.Dc(), RGB(0, 0, 255));  // the DC's colours do not matter
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    RECT rect{1, 1, 8, 6};
    ASSERT_TRUE(DrawFocusRect(canvas.Dc(), &rect));
    // Inverting 192 gives 255 - 192 = 63, whatever the DC's colours are.
    const std::vector<std::string> picture = canvas.Picture({{RGB(192, 192, 192), 'f'}, {RGB(63, 63, 63), 'x'}});
    // On the edge, the pixels whose x + y is even are inverted: (1, 1) and (3, 1) are, (2, 1) and
    // (1, 2) are not.
    EXPECT_EQ(Lines(picture),
              Lines({"fffffffff", "fxfxfxfxf", "fffffffff", "fxfffffxf", "fffffffff", "fxfxfxfxf", "fffffffff"}));
    canvas.Save("focus-frame");
    DrawFocusRect(canvas.Dc(), &rect);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(canvas.At(x, y), RGB(192, 192, 192)) << x << "," << y;
}

}  // namespace
}  // namespace w95::test
