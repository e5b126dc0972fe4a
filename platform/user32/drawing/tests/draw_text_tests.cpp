// DrawTextA with MS Sans Serif 8: measuring, placing and underlining.
#include <gtest/gtest.h>

#include "testing/canvas.h"

namespace w95::test {
namespace {

// Checks DrawTextA's measuring and drawing through the ink it leaves on a 120 by 60 canvas. The
// fixture selects the font, Width gives the expected advance of a string in that font, and InkBox
// finds the bounds of the black pixels. The font's cell is 13 rows high with its baseline 11 rows
// down, and the expected positions rest on those two numbers. Tests that draw twice fill the
// canvas white in between, as old ink would widen the box.
const COLORREF kInk = RGB(0, 0, 0);

// The box is half-open: a single black pixel at (5, 7) gives {5, 7, 6, 8}. It starts inside out,
// so a canvas without ink returns right and bottom as 0, which the measuring test relies on.
RECT InkBox(const Canvas& canvas) {
    RECT box{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.At(x, y) == kInk) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

class DrawTextTest : public ::testing::Test {
protected:
    DrawTextTest() : canvas_(120, 60) {
        // A negative height asks for the character height without internal leading, so -11 yields
        // the 13-row cell.
        font_ = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
        previous_ = SelectObject(canvas_.Dc(), font_);
        SetBkMode(canvas_.Dc(), TRANSPARENT);
    }
    ~DrawTextTest() override {
        // The font must leave the DC before it can be deleted. canvas_ is still alive here, since
        // members are destroyed after this body.
        SelectObject(canvas_.Dc(), previous_);
        DeleteObject(font_);
    }
    int Width(const char* text) {
        SIZE size{};
        GetTextExtentPoint32A(canvas_.Dc(), text, static_cast<int>(strlen(text)), &size);
        return size.cx;
    }
    Canvas canvas_;
    HFONT font_;
    HGDIOBJ previous_;
};

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
    RECT rect{10, 10, 200, 10};
    EXPECT_EQ(DrawTextA(canvas_.Dc(), "Cancel", -1, &rect, DT_SINGLELINE | DT_CALCRECT), 13);
    EXPECT_EQ(rect.right - rect.left, Width("Cancel"));
    EXPECT_EQ(rect.bottom, 23);
    EXPECT_EQ(InkBox(canvas_).right, 0) << "nothing drawn";

    // Two spare pixels hold the first three words but not " fox", so the text breaks into two
    // lines: 2 * 13 = 26.
    RECT wrapped{0, 0, Width("The quick brown") + 2, 0};
    EXPECT_EQ(DrawTextA(canvas_.Dc(), "The quick brown fox jumps", -1, &wrapped, DT_WORDBREAK | DT_CALCRECT), 26);
    EXPECT_EQ(wrapped.right, Width("The quick brown")) << "as wide as its widest line";
    RECT prefixed{0, 0, 200, 0};
    DrawTextA(canvas_.Dc(), "&Help", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(prefixed.right, Width("Help")) << "the prefix takes no room";
}

TEST_F(DrawTextTest, CentringPutsTheLineInTheMiddleOfTheRectangle) {
    RECT rect{0, 0, 120, 60};
    const int height = DrawTextA(canvas_.Dc(), "OK", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // With DT_VCENTER the result runs from the rectangle's top to the text's bottom: 23 + 13 = 36.
    EXPECT_EQ(height, (60 - 13) / 2 + 13);
    canvas_.Save("draw-text-centred");
    const RECT ink = InkBox(canvas_);
    const int left = (120 - Width("OK")) / 2;
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + Width("OK"));
    const int top = (60 - 13) / 2;
    EXPECT_GE(ink.top, top);
    EXPECT_EQ(ink.bottom, top + 11) << "the baseline of the centred cell";

    canvas_.Fill(RGB(255, 255, 255));
    DrawTextA(canvas_.Dc(), "OK", -1, &rect, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    EXPECT_LE(InkBox(canvas_).right, 120);
    // The right edge of the last letter's cell may be blank, so the ink may stop up to two pixels
    // short.
    EXPECT_GT(InkBox(canvas_).right, 120 - 3);
    // The cell ends at row 60 and two of its rows lie below the baseline, so the ink ends at 58.
    EXPECT_EQ(InkBox(canvas_).bottom, 60 - 2);
}

TEST_F(DrawTextTest, TheMnemonicIsUnderlinedOneRowBelowTheBaseline) {
    RECT rect{0, 0, 120, 20};
    DrawTextA(canvas_.Dc(), "E&xit", -1, &rect, DT_SINGLELINE);
    // Row 12 is the last row of the 13-row cell. No letter of "Exit" reaches it, so black there
    // can only be the underline.
    const int row = 11 + 1;
    const int start = Width("E"), end = Width("Ex");
    for (int x = 0; x < 120; ++x) EXPECT_EQ(canvas_.At(x, row) == kInk, x >= start && x < end) << x;
    canvas_.Fill(RGB(255, 255, 255));
    DrawTextA(canvas_.Dc(), "E&xit", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(InkBox(canvas_).right, Width("Exit")) << "the & is shown";
    for (int x = 0; x < 120; ++x) EXPECT_NE(canvas_.At(x, row), kInk) << "no underline at " << x;
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
    RECT rect{0, 0, 12, 20};
    DrawTextA(canvas_.Dc(), "Wide text", -1, &rect, DT_SINGLELINE);
    EXPECT_LE(InkBox(canvas_).right, 12);
    canvas_.Fill(RGB(255, 255, 255));
    DrawTextA(canvas_.Dc(), "Wide text", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkBox(canvas_).right, 12);
    RECT box{};
    GetClipBox(canvas_.Dc(), &box);
    EXPECT_EQ(box.right, 120) << "the DC's clip region is as it was";
}

TEST_F(DrawTextTest, AnEllipsisEndsALineTooLongForItsRectangle) {
    RECT rect{0, 0, Width("C:\\Program"), 20};
    DrawTextA(canvas_.Dc(), "C:\\Program Files\\Mendwell", -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS);
    // The baseline is 11 rows down, so row 10 is the last row of letters standing on it, and the
    // last dot must have ink there.
    const RECT ink = InkBox(canvas_);
    EXPECT_LE(ink.right, rect.right);
    // The three dots stand on the baseline at the end.
    EXPECT_EQ(canvas_.At(ink.right - 1, 10), kInk);
}

}  // namespace
}  // namespace w95::test
