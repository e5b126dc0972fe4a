// LoadBitmapA and LoadImageA of bitmap resources, and of damaged ones.
#include <gtest/gtest.h>

#include "test_resources.h"
#include "testing/canvas.h"

namespace w95::test {
namespace {

// Checks that bitmap resources built into the test program load with the right pixels, and that
// damaged ones are refused. The module handle and an id go to LoadBitmapA or LoadImageA,
// GetObjectA reports the form of the result, and Show copies it to a Canvas whose picture is
// compared as letters. The expected letters follow from the bytes in the resource table, so the
// two have to change together. Refusals are judged by a null handle and, for LoadBitmapA, by the
// last error.
HINSTANCE ThisModule() {
    return reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
}

// The bitmap's pixels, copied onto a canvas.
void Show(HBITMAP bitmap, const Canvas& canvas) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), dc, 0, 0, SRCCOPY);
    // A bitmap still selected into a DC can't be deleted, so it is taken out here; the callers
    // delete it after Show returns.
    SelectObject(dc, previous);
    DeleteDC(dc);
}

const std::map<COLORREF, char> kLetters = {{RGB(255, 0, 0), 'r'},
                                           {RGB(0, 255, 0), 'g'},
                                           {RGB(0, 0, 255), 'b'},
                                           {RGB(255, 255, 255), '.'},
                                           {RGB(0, 0, 0), '#'}};

TEST(BitmapResourceTest, LoadBitmapReadsAPackedDibAtTheDisplaysDepth) {
    HBITMAP bitmap = LoadBitmapA(ThisModule(), MAKEINTRESOURCEA(kColorBitmap));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    // The resource has 8 bits per pixel; LoadBitmapA converts it to the display's 32.
    EXPECT_EQ(info.bmBitsPixel, 32);
    Canvas canvas(3, 2);
    Show(bitmap, canvas);
    // The rows are stored bottom first: indices 0, 1, 2 come second in memory and give the top
    // line "rgb", while 3, 0xFF, 0 give ".#r".
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"rgb", ".#r"}));
    DeleteObject(bitmap);

    HBITMAP old = LoadBitmapA(ThisModule(), MAKEINTRESOURCEA(kCoreBitmap));
    ASSERT_NE(old, nullptr) << "a core header";
    Canvas two(2, 1);
    Show(old, two);
    EXPECT_EQ(two.Picture(kLetters)[0], "bg");
    DeleteObject(old);
}

TEST(BitmapResourceTest, ABlackAndWhiteBitmapLoadsMonochrome) {
    HBITMAP bitmap = LoadBitmapA(ThisModule(), MAKEINTRESOURCEA(kMonoBitmap));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    Canvas canvas(8, 2);
    Show(bitmap, canvas);  // black on white: the canvas's text and background colours
    // A 0 bit is black and a 1 bit white. The first stored byte, 0x0F, is the bottom row
    // "####....", and 0xF0 is the top one.
    EXPECT_EQ(Lines(canvas.Picture(kLetters)), Lines({"....####", "####...."}));
    DeleteObject(bitmap);
}

TEST(BitmapResourceTest, LoadImageMakesADibSectionWhenAsked) {
    HBITMAP section = static_cast<HBITMAP>(
        LoadImageA(ThisModule(), MAKEINTRESOURCEA(kColorBitmap), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(section, nullptr);
    DIBSECTION info{};
    // GetObjectA fills a whole DIBSECTION only for a DIB section; for an ordinary bitmap it
    // returns the smaller size of a BITMAP.
    ASSERT_EQ(GetObjectA(section, sizeof info, &info), static_cast<int>(sizeof info));
    ASSERT_NE(info.dsBm.bmBits, nullptr);
    // Bottom-up: the first pixel in memory is the bottom left one, white.
    EXPECT_EQ(static_cast<DWORD*>(info.dsBm.bmBits)[0] & 0xFFFFFF, 0xFFFFFFu);
    DeleteObject(section);
    EXPECT_EQ(LoadImageA(ThisModule(), MAKEINTRESOURCEA(99), IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(BitmapResourceTest, DamagedOrTruncatedBitmapsFailToLoad) {
    struct BadCase {
        int id;
        DWORD error;
    };
    const BadCase cases[] = {
        {kBitsCutShort, ERROR_INVALID_DATA},    {kColorTableCutShort, ERROR_INVALID_DATA},
        {kHeaderCutShort, ERROR_INVALID_DATA},  {kNoHeaderSize, ERROR_INVALID_PARAMETER},
        {kAbsurdSize, ERROR_NOT_ENOUGH_MEMORY}, {kEndlessColorTable, ERROR_INVALID_PARAMETER},
    };
    for (const BadCase& bad : cases) {
        // Cleared so that a code left by the case before can't pass for this one's.
        SetLastError(0);
        EXPECT_EQ(LoadBitmapA(ThisModule(), MAKEINTRESOURCEA(bad.id)), nullptr) << bad.id;
        EXPECT_EQ(GetLastError(), bad.error) << bad.id;
        // The same bytes must also be refused on the way to a DIB section; the error code isn't
        // compared here.
        EXPECT_EQ(LoadImageA(ThisModule(), MAKEINTRESOURCEA(bad.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr)
            << bad.id;
    }
}

}  // namespace
}  // namespace w95::test
