// Regions as programs use them: rectangles combined by the five modes, and the
// questions asked of the result.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <win32/win32.h>

namespace {

struct CombineCase {
    const char* name;
    int mode;
    // Tells whether a pixel belongs to the result, given whether it lies in the first and in the
    // second region. It serves as the independent model the real result is checked against.
    std::function<bool(bool, bool)> keeps;
};

// The names also become test name suffixes, so they have to be unique and hold only letters,
// digits or underscores.
const CombineCase kModes[] = {
    {"and", RGN_AND, [](bool a, bool b) { return a && b; }}, {"or", RGN_OR, [](bool a, bool b) { return a || b; }},
    {"xor", RGN_XOR, [](bool a, bool b) { return a != b; }}, {"diff", RGN_DIFF, [](bool a, bool b) { return a && !b; }},
    {"copy", RGN_COPY, [](bool a, bool) { return a; }},
};

class CombineRgnTest : public ::testing::TestWithParam<CombineCase> {};

// Runs once for each entry of kModes and compares CombineRgn with the mode's rule, pixel by pixel.
TEST_P(CombineRgnTest, EveryPixelFollowsTheModeOfItsOperands) {
    const CombineCase& mode = GetParam();
    // An L shape (two rectangles) against a rectangle that crosses both of its arms.
    HRGN a = CreateRectRgn(2, 2, 12, 6);
    HRGN arm = CreateRectRgn(2, 6, 6, 14);
    // The union is written back into a, so a is the L from here on and arm is no longer needed as
    // an operand.
    ASSERT_EQ(CombineRgn(a, a, arm, RGN_OR), COMPLEXREGION);
    HRGN b = CreateRectRgn(4, 4, 16, 10);
    // CombineRgn fills an existing region and does not create one, so the result needs a valid
    // handle beforehand, even if empty.
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    const int kind = CombineRgn(result, a, b, mode.mode);

    int inside = 0;
    // The shapes end at column 16 and row 14, so an 18 by 18 scan covers them with a margin that
    // catches pixels added outside.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            const bool expected = mode.keeps(PtInRegion(a, x, y), PtInRegion(b, x, y));
            EXPECT_EQ(PtInRegion(result, x, y) != FALSE, expected) << mode.name << " at " << x << "," << y;
            inside += expected;
        }
    // None of the five results is a single rectangle. RGN_AND, for instance, keeps 4,4 to 12,6 and
    // 4,6 to 6,10, which is 24 pixels in two pieces.
    EXPECT_EQ(kind, inside == 0 ? NULLREGION : COMPLEXREGION) << mode.name;
    for (HRGN region : {a, arm, b, result}) EXPECT_TRUE(DeleteObject(region));
}

INSTANTIATE_TEST_SUITE_P(Modes, CombineRgnTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegionTest, AnswersItsBoxKindAndWhichPointsAndRectanglesItHolds) {
    HRGN region = CreateRectRgn(10, 20, 5, 8);  // corners in any order
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 8);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 20);
    // Right and bottom edges are outside.
    EXPECT_TRUE(PtInRegion(region, 5, 8));
    EXPECT_TRUE(PtInRegion(region, 9, 19));
    EXPECT_FALSE(PtInRegion(region, 10, 19));
    EXPECT_FALSE(PtInRegion(region, 9, 20));
    // The first rectangle starts at column 10, the region's exclusive right edge, and shares no
    // pixel with it. The second shares exactly one, at 9,19.
    RECT touching{10, 8, 20, 20}, overlapping{9, 19, 30, 30};
    EXPECT_FALSE(RectInRegion(region, &touching));
    EXPECT_TRUE(RectInRegion(region, &overlapping));

    // The offset moves the region in place, to 0,0 to 5,12.
    EXPECT_EQ(OffsetRgn(region, -5, -8), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    // An empty rectangle leaves a valid region with nothing in it, so the handle still answers
    // GetRgnBox.
    EXPECT_TRUE(SetRectRgn(region, 0, 0, 0, 0));
    EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    DeleteObject(region);
}

TEST(RegionTest, TheSameAreaMadeTwoWaysIsEqual) {
    // Two halves side by side make one rectangle again.
    HRGN left = CreateRectRgn(0, 0, 5, 10);
    HRGN right = CreateRectRgn(5, 0, 10, 10);
    HRGN joined = CreateRectRgn(0, 0, 0, 0);
    // The pieces have to be merged into one rectangle for the answer to be SIMPLEREGION; keeping
    // two adjoining ones would make it complex.
    EXPECT_EQ(CombineRgn(joined, left, right, RGN_OR), SIMPLEREGION);
    HRGN whole = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(EqualRgn(joined, whole));
    // Cutting a hole and filling it back gives the whole again.
    HRGN hole = CreateRectRgn(3, 3, 6, 6);
    EXPECT_EQ(CombineRgn(joined, whole, hole, RGN_DIFF), COMPLEXREGION);
    // The same region is operand and destination, so the operands must be fully read before the
    // result replaces them.
    EXPECT_EQ(CombineRgn(joined, joined, hole, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(joined, whole));
    for (HRGN region : {left, right, joined, whole, hole}) DeleteObject(region);
}

TEST(RegionTest, BadHandlesFail) {
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    HBRUSH brush = CreateSolidBrush(0);
    // The handle is valid but names a brush, so checking that it exists is not enough; its type
    // has to be checked too.
    EXPECT_EQ(CombineRgn(region, reinterpret_cast<HRGN>(brush), region, RGN_OR), ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A mode outside the five fails even though all three regions are good.
    EXPECT_EQ(CombineRgn(region, region, region, 42), ERROR);
    EXPECT_EQ(CombineRgn(region, region, nullptr, RGN_COPY), SIMPLEREGION) << "copy needs no second region";
    DeleteObject(region);
    DeleteObject(brush);
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "a deleted region is gone";
}

}  // namespace
