// System colours and their brushes, as Windows 95's standard scheme has them.
#include <gtest/gtest.h>
#include <win32/win32.h>

namespace {

// Compares GetSysColor with a table of expected colours and checks that GetSysColorBrush returns a
// brush of the same colour. Asking twice must give the same handle, so the brush belongs to the
// system and not to the caller.
TEST(SystemColorTest, TheStandardSchemeOfWindows95) {
    struct ColorCase {
        int index;
        COLORREF color;
    };
    const ColorCase cases[] = {
        {COLOR_BTNFACE, RGB(192, 192, 192)},         {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
        {COLOR_3DLIGHT, RGB(223, 223, 223)},         {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_INACTIVECAPTION, RGB(128, 128, 128)}, {COLOR_BACKGROUND, RGB(0, 128, 128)},
        {COLOR_WINDOW, RGB(255, 255, 255)},          {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},           {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_GRAYTEXT, RGB(128, 128, 128)},        {COLOR_INFOBK, RGB(255, 255, 225)},
    };
    for (const ColorCase& color : cases) {
        EXPECT_EQ(GetSysColor(color.index), color.color) << color.index;
        HBRUSH brush = GetSysColorBrush(color.index);
        ASSERT_NE(brush, nullptr) << color.index;
        EXPECT_EQ(brush, GetSysColorBrush(color.index)) << "one brush per colour";
        LOGBRUSH log{};
        GetObjectA(brush, sizeof log, &log);
        EXPECT_EQ(log.lbColor, color.color) << color.index;
        // DeleteObject reports success but must leave the brush in place; the next line checks
        // that the handle still names a brush.
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH)) << "a system brush stays";
    }
    // An index that names no system colour gives null, not some default brush.
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

}  // namespace
