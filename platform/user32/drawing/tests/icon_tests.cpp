// Icons of a module: the image of the size asked for, drawn through its mask.
#include <gtest/gtest.h>

#include "test_resources.h"
#include "testing/canvas.h"

namespace w95::test {
namespace {

// Checks which image of an icon group is loaded and how it is drawn, by reading canvas rows as
// letters. The large image is red and the small one blue, so the colour tells which was chosen,
// and green shows where the mask let the background through. Shared icons from LoadIconA outlive
// DestroyIcon, while the one from LoadImageA is gone after it. Groups that are cut short or empty
// must fail with ERROR_INVALID_DATA.
const COLORREF kGreen = RGB(0, 128, 0);
const std::map<COLORREF, char> kLetters = {
    {kGreen, '.'}, {RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}, {RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), 'w'}};

HINSTANCE ThisModule() {
    return reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
}

// Row y as letters.
std::string Row(const Canvas& canvas, int y) {
    return canvas.Picture(kLetters)[y];
}

TEST(IconTest, LoadIconTakesTheLargeImageAndDrawsItThroughItsMask) {
    HICON icon = LoadIconA(ThisModule(), MAKEINTRESOURCEA(kIconGroup));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(ThisModule(), MAKEINTRESOURCEA(kIconGroup)), icon) << "shared";
    Canvas canvas(36, 34, kGreen);
    ASSERT_TRUE(DrawIcon(canvas.Dc(), 1, 1, icon));
    canvas.Save("icon-32");
    EXPECT_EQ(Row(canvas, 0), std::string(36, '.'));
    // Drawn at x = 1: one border column and two transparent ones, then 30 red, then the three
    // columns right of the icon's 32.
    EXPECT_EQ(Row(canvas, 1), "..." + std::string(30, 'r') + "...") << "the two left columns stay";
    EXPECT_EQ(Row(canvas, 32), Row(canvas, 1));
    EXPECT_EQ(Row(canvas, 33), std::string(36, '.'));
    EXPECT_TRUE(DestroyIcon(icon)) << "a shared icon stays";
    EXPECT_TRUE(DrawIcon(canvas.Dc(), 1, 1, icon));
}

TEST(IconTest, LoadImageChoosesTheSmallImageAndDrawIconExScalesAndSplitsTheDrawing) {
    // Without LR_SHARED the caller owns this icon and has to destroy it.
    HICON icon = static_cast<HICON>(LoadImageA(ThisModule(), MAKEINTRESOURCEA(kIconGroup), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr);
    Canvas canvas(34, 34, kGreen);
    // Zero sizes without DI_DEFAULTSIZE mean the image's own size, here 16 by 16.
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(Row(canvas, 0), ".." + std::string(14, 'b') + std::string(18, '.'));
    EXPECT_EQ(Row(canvas, 16), std::string(34, '.'));

    canvas.Fill(kGreen);
    // Doubling makes the two transparent columns four and the 14 blue ones 28; two of the 34
    // columns lie outside.
    DrawIconEx(canvas.Dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(Row(canvas, 31), "...." + std::string(28, 'b') + "..") << "twice the size";
    canvas.Fill(kGreen);
    // A mask bit of 1 keeps the background and a 0 turns it black.
    DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
    EXPECT_EQ(Row(canvas, 0), ".." + std::string(14, '#') + std::string(18, '.')) << "the mask alone";
    canvas.Fill(kGreen);
    // Without the mask the two left columns show their own colour bits, which are black.
    DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
    EXPECT_EQ(Row(canvas, 0), "##" + std::string(14, 'b') + std::string(18, '.')) << "the colours alone";
    canvas.Fill(kGreen);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // With a brush the background is filled first, so the transparent columns show white and not
    // the canvas's green.
    DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, white, DI_NORMAL);
    EXPECT_EQ(Row(canvas, 0), "ww" + std::string(14, 'b') + std::string(18, '.')) << "on the given background";

    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon)) << "destroyed once";
    EXPECT_FALSE(DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(IconTest, DamagedIconGroupsFailToLoad) {
    for (int group : {kCutIconGroup, kEmptyIconGroup}) {
        // Both groups expect the same error, so without this the second could pass on the first
        // one's code.
        SetLastError(0);
        EXPECT_EQ(LoadIconA(ThisModule(), MAKEINTRESOURCEA(group)), nullptr) << group;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << group;
    }
    EXPECT_EQ(LoadIconA(ThisModule(), MAKEINTRESOURCEA(99)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
}  // namespace w95::test
