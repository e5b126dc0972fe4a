// DrawFrameControl, checked by structure: where the rings, marks and glyphs lie and in
// which colours.
#include <gtest/gtest.h>

#include "testing/canvas.h"

namespace w95::test {
namespace {

// Checks DrawFrameControl by sampling single pixels and counting colours in an area, without
// comparing whole pictures. The tests cover check boxes, radio buttons, scroll arrows and caption
// buttons. Count is used on areas that leave out the border rings, whose black and white would
// otherwise be added to those of the mark. The green background is not a colour the controls use,
// so a green pixel is one that was not drawn.
const COLORREF kBackground = RGB(0, 128, 0);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kFace = RGB(192, 192, 192);
const COLORREF kShadow = RGB(128, 128, 128);

// The area is half-open like a RECT: right and bottom are not counted. Each comparison adds 0 or
// 1.
int Count(const Canvas& canvas, COLORREF color, const RECT& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += canvas.At(x, y) == color;
    return count;
}

TEST(FrameControlTest, ACheckBoxIsASunkenWhiteSquareWithABlackMarkWhenChecked) {
    Canvas canvas(13, 13, kBackground);
    RECT box{0, 0, 13, 13};
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK));
    EXPECT_EQ(canvas.At(0, 0), kShadow);
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(12, 12), kWhite);
    EXPECT_EQ(canvas.At(11, 11), RGB(223, 223, 223));
    // Two rings on each side of 13 pixels leave 13 - 4 = 9, hence 9 * 9 = 81 pixels inside.
    const RECT inside{2, 2, 11, 11};
    EXPECT_EQ(Count(canvas, kWhite, inside), 81) << "an empty white inside";

    DrawFrameControl(canvas.Dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    canvas.Save("check-box");
    // Kept for the inactive box below, which must show the same number of mark pixels in another
    // colour.
    const int mark = Count(canvas, kBlack, inside);
    EXPECT_EQ(mark, 21) << "the check mark's pixels";
    EXPECT_EQ(canvas.At(3, 5), kBlack) << "its left arm";
    EXPECT_EQ(canvas.At(9, 3), kBlack) << "its right arm's tip";
    EXPECT_EQ(canvas.At(2, 2), kWhite);

    // Drawn over the checked box without clearing, so the inside must be repainted as well: 21
    // pixels in shadow and 81 - 21 = 60 in face colour.
    DrawFrameControl(canvas.Dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    EXPECT_EQ(Count(canvas, kShadow, inside), mark) << "greyed on a face-coloured inside";
    EXPECT_EQ(Count(canvas, kFace, inside), 81 - mark);
}

TEST(FrameControlTest, ARadioButtonIsRoundWithADotWhenChecked) {
    Canvas canvas(12, 12, kBackground);
    RECT box{0, 0, 12, 12};
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &box, DFC_BUTTON, DFCS_BUTTONRADIO));
    EXPECT_EQ(canvas.At(0, 0), kBackground) << "the corners stay";
    EXPECT_EQ(canvas.At(11, 11), kBackground);
    EXPECT_EQ(canvas.At(5, 0), kShadow) << "the upper left of the outer ring";
    EXPECT_EQ(canvas.At(5, 11), kWhite) << "the lower right of the outer ring";
    EXPECT_EQ(canvas.At(5, 1), kBlack) << "the upper left of the inner ring";
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    DrawFrameControl(canvas.Dc(), &box, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    canvas.Save("radio-button");
    // The dot fills this 4 by 4 area except its four corners: 16 - 4 = 12. Pixel (4, 4) is one of
    // those corners and stays white.
    const RECT centre{4, 4, 8, 8};
    EXPECT_EQ(Count(canvas, kBlack, centre), 12) << "a round dot of four by four pixels";
    EXPECT_EQ(canvas.At(4, 4), kWhite);
}

TEST(FrameControlTest, ScrollArrowsPointTheirWayAndMoveWhenPushed) {
    // Positions are those of the button when not pushed; the loop adds the shift.
    struct ArrowCase {
        UINT direction;
        POINT tip;   // the arrow's single point pixel
        POINT base;  // one end of its widest row
    };
    // A 16 by 16 button: a triangle four rows deep, seven pixels at its base.
    const ArrowCase cases[] = {{DFCS_SCROLLUP, {7, 6}, {4, 9}},
                               {DFCS_SCROLLDOWN, {7, 9}, {4, 6}},
                               {DFCS_SCROLLLEFT, {6, 7}, {9, 4}},
                               {DFCS_SCROLLRIGHT, {9, 7}, {6, 4}}};
    for (const ArrowCase& arrow : cases) {
        for (bool pushed : {false, true}) {
            // A new canvas for each drawing keeps the arrow before out of the count.
            Canvas canvas(16, 16, kBackground);
            RECT button{0, 0, 16, 16};
            ASSERT_TRUE(
                DrawFrameControl(canvas.Dc(), &button, DFC_SCROLL, arrow.direction | (pushed ? DFCS_PUSHED : 0)));
            // A pushed button moves its arrow one pixel right and down, so the up arrow's tip goes
            // from (7, 6) to (8, 7).
            const int shift = pushed ? 1 : 0;
            EXPECT_EQ(canvas.At(arrow.tip.x + shift, arrow.tip.y + shift), kBlack) << arrow.direction << pushed;
            EXPECT_EQ(canvas.At(arrow.base.x + shift, arrow.base.y + shift), kBlack) << arrow.direction << pushed;
            // The triangle's rows hold 1 + 3 + 5 + 7 = 16 pixels. The area leaves out the two
            // outer rings, which are partly black, and still holds the shifted arrow.
            EXPECT_EQ(Count(canvas, kBlack, {2, 2, 14, 14}), 16) << arrow.direction << pushed;
            EXPECT_EQ(canvas.At(15, 15), pushed ? kShadow : kBlack) << "raised, or flat when pushed";
            if (arrow.direction == DFCS_SCROLLUP && !pushed) canvas.Save("scroll-up");
        }
    }
}

TEST(FrameControlTest, CaptionButtonsCarryTheirGlyphOnARaisedFace) {
    Canvas canvas(16, 14, kBackground);
    RECT button{0, 0, 16, 14};
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &button, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    canvas.Save("caption-close");
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(15, 13), kBlack);
    // The X: two crossing diagonals, symmetric about the button's middle.
    const RECT glyph{4, 3, 12, 10};
    EXPECT_EQ(Count(canvas, kBlack, glyph), 26);
    // The button is 16 wide, so x and 15 - x mirror each other: column 4 is compared with 11, and
    // 7 with 8.
    for (int y = glyph.top; y < glyph.bottom; ++y)
        for (int x = glyph.left; x < glyph.right; ++x)
            EXPECT_EQ(canvas.At(x, y) == kBlack, canvas.At(15 - x, y) == kBlack) << x << "," << y;
    // DFCS_CAPTIONCLOSE to DFCS_CAPTIONHELP are the numbers 0 to 4, so 9 names no button and the
    // call must fail.
    EXPECT_FALSE(DrawFrameControl(canvas.Dc(), &button, DFC_CAPTION, 9)) << "no such button";
    for (UINT kind : {DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONHELP})
        EXPECT_TRUE(DrawFrameControl(canvas.Dc(), &button, DFC_CAPTION, kind));
}

}  // namespace
}  // namespace w95::test
