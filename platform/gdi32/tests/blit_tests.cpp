// Block transfers between DCs: conversions to and from monochrome, the transparent-bitmap
// technique built on them, scaling, mirroring and transfers within one surface.
#include <gtest/gtest.h>

#include "testing/canvas.h"

namespace w95::test {
namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const std::map<COLORREF, char> kLetters = {{kWhite, '.'}, {RGB(0, 0, 0), '#'}, {kRed, 'r'},
                                           {kGreen, 'g'}, {kBlue, 'b'},        {kMagenta, 'm'}};

// A memory DC holding a bitmap of its own.
struct MemoryBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    MemoryBitmap(int width, int height, UINT bitCount) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, bitCount, nullptr);
        previous = SelectObject(dc, bitmap);
    }
    ~MemoryBitmap() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void Paint(const Canvas& canvas, const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            for (const auto& [color, letter] : kLetters)
                if (letter == rows[y][x]) SetPixel(canvas.Dc(), static_cast<int>(x), static_cast<int>(y), color);
}

TEST(BlitTest, ColourToMonochromeMakesTheSourceBackgroundWhiteAndMonochromeToColourUsesTheTextColours) {
    Canvas picture(4, 1);
    Paint(picture, {"mrmb"});
    MemoryBitmap mask(4, 1, 1);
    SetBkColor(picture.Dc(), kMagenta);
    ASSERT_TRUE(BitBlt(mask.dc, 0, 0, 4, 1, picture.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mask.dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mask.dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mask.dc, 2, 0), kWhite);
    EXPECT_EQ(GetPixel(mask.dc, 3, 0), RGB(0, 0, 0));

    Canvas back(4, 1);
    SetTextColor(back.Dc(), kGreen);
    SetBkColor(back.Dc(), kBlue);
    BitBlt(back.Dc(), 0, 0, 4, 1, mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(back.Picture(kLetters)[0], "bgbg");
}

TEST(BlitTest, AMaskDrawsABitmapWithItsBackgroundColourLeftOut) {
    // The transparent-bitmap technique: a mask from the key colour, then the picture with
    // its key colour made black, then AND and OR onto the screen.
    Canvas picture(5, 2);
    Paint(picture, {"mrrmm", "mbbbm"});
    MemoryBitmap mask(5, 2, 1);
    SetBkColor(picture.Dc(), kMagenta);
    BitBlt(mask.dc, 0, 0, 5, 2, picture.Dc(), 0, 0, SRCCOPY);
    SetBkColor(picture.Dc(), RGB(0, 0, 0));
    SetTextColor(picture.Dc(), kWhite);
    BitBlt(picture.Dc(), 0, 0, 5, 2, mask.dc, 0, 0, SRCAND);  // key colour to black

    Canvas screen(7, 3, kGreen);
    SetBkColor(screen.Dc(), kWhite);
    SetTextColor(screen.Dc(), RGB(0, 0, 0));
    BitBlt(screen.Dc(), 1, 1, 5, 2, mask.dc, 0, 0, SRCAND);
    BitBlt(screen.Dc(), 1, 1, 5, 2, picture.Dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(Lines(screen.Picture(kLetters)), Lines({"ggggggg", "ggrrggg", "ggbbbgg"}));
}

TEST(BlitTest, StretchBltScalesByTheNearestPixelAndMirrorsOnNegativeSizes) {
    Canvas source(2, 2);
    Paint(source, {"rg", "bm"});
    Canvas target(4, 4);
    ASSERT_TRUE(StretchBlt(target.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(Lines(target.Picture(kLetters)), Lines({"rrgg", "rrgg", "bbmm", "bbmm"}));
    ASSERT_TRUE(StretchBlt(target.Dc(), 3, 0, -4, 2, source.Dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(Lines(target.Picture(kLetters)), Lines({"ggrr", "mmbb", "bbmm", "bbmm"}));
    // Shrinking keeps one pixel in two, the one under the centre of each new pixel.
    Canvas small(2, 2);
    StretchBlt(small.Dc(), 0, 0, 2, 2, target.Dc(), 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(Lines(small.Picture(kLetters)), Lines({"mb", "bm"}));
}

TEST(BlitTest, ATransferWithinOneSurfaceReadsItsSourceBeforeWriting) {
    Canvas canvas(6, 3);
    Paint(canvas, {"rgb...", "gbm...", "......"});
    // Down and right by one, overlapping: the way a scroll moves pixels.
    ASSERT_TRUE(BitBlt(canvas.Dc(), 1, 1, 3, 2, canvas.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"rgb...", "grgb..", ".gbm.."}));
    ASSERT_TRUE(BitBlt(canvas.Dc(), 0, 0, 5, 3, canvas.Dc(), 1, 0, SRCCOPY));
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"gb....", "rgb...", "gbm..."}));
}

TEST(BlitTest, OnlyThePartOfTheSourceThatExistsIsTransferred) {
    Canvas source(2, 2, kRed);
    Canvas target(4, 4);
    ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, 4, 4, source.Dc(), -1, -1, SRCCOPY));
    EXPECT_EQ(Lines(target.Picture(kLetters)), Lines({"....", ".rr.", ".rr.", "...."}));
    EXPECT_FALSE(BitBlt(target.Dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY)) << "a source is needed";
    EXPECT_TRUE(BitBlt(target.Dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS)) << "but not for BLACKNESS";
    EXPECT_EQ(target.At(0, 0), RGB(0, 0, 0));
}

}  // namespace
}  // namespace w95::test
