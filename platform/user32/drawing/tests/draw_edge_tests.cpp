// DrawEdge in Windows 95's colours: white, light grey 0xDFDFDF, face 0xC0C0C0, shadow
// 0x808080 and black.
#include <gtest/gtest.h>

#include "testing/canvas.h"

namespace w95::test {
namespace {

// Compares DrawEdge's output with small pictures, one letter per pixel. Each EdgeCase holds an
// edge, its flags and the expected rows, and the parameterized test draws it on a fresh canvas. A
// separate test checks how BF_ADJUST shrinks the rectangle. Blue is not an edge colour, so '.'
// marks pixels that DrawEdge left alone.
const std::map<COLORREF, char> kShades = {{RGB(255, 255, 255), 'w'}, {RGB(223, 223, 223), 'l'},
                                          {RGB(192, 192, 192), 'f'}, {RGB(128, 128, 128), 's'},
                                          {RGB(0, 0, 0), 'k'},       {RGB(0, 0, 255), '.'}};

struct EdgeCase {
    const char* name;
    UINT edge;
    UINT flags;
    std::vector<std::string> picture;
};

class DrawEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(DrawEdgeTest, DrawsEachRingInItsColours) {
    const EdgeCase& edge = GetParam();
    Canvas canvas(6, 6, RGB(0, 0, 255));
    RECT rect{0, 0, 6, 6};
    ASSERT_TRUE(DrawEdge(canvas.Dc(), &rect, edge.edge, edge.flags));
    EXPECT_EQ(Lines(canvas.Picture(kShades)), Lines(edge.picture)) << edge.name;
}

// In "raised" the outer ring is 'l' above and left and 'k' below and right, the next ring 'w' and
// 's', and BF_MIDDLE fills the remaining 2 by 2 pixels with 'f'. BF_SOFT swaps 'l' and 'w'. Where
// both sides are drawn, the top right and bottom left corners take the colour of the right and
// bottom sides.
const EdgeCase kEdges[] = {
    {"raised", EDGE_RAISED, BF_RECT | BF_MIDDLE, {"lllllk", "lwwwsk", "lwffsk", "lwffsk", "lssssk", "kkkkkk"}},
    {"sunken", EDGE_SUNKEN, BF_RECT | BF_MIDDLE, {"sssssw", "skkklw", "skfflw", "skfflw", "sllllw", "wwwwww"}},
    {"etched", EDGE_ETCHED, BF_RECT | BF_MIDDLE, {"sssssw", "swwwsw", "swffsw", "swffsw", "sssssw", "wwwwww"}},
    {"bump", EDGE_BUMP, BF_RECT | BF_MIDDLE, {"lllllk", "lkkklk", "lkfflk", "lkfflk", "lllllk", "kkkkkk"}},
    {"soft raised", EDGE_RAISED, BF_RECT | BF_SOFT, {"wwwwwk", "wlllsk", "wl..sk", "wl..sk", "wssssk", "kkkkkk"}},
    {"top and left only", EDGE_SUNKEN, BF_TOPLEFT, {"ssssss", "skkkkk", "sk....", "sk....", "sk....", "sk...."}},
    {"bottom and right only",
     EDGE_RAISED,
     BF_BOTTOMRIGHT,
     {"....sk", "....sk", "....sk", "....sk", "sssssk", "kkkkkk"}},
    {"outer ring only", BDR_RAISEDOUTER, BF_RECT, {"lllllk", "l....k", "l....k", "l....k", "l....k", "kkkkkk"}},
};

INSTANTIATE_TEST_SUITE_P(Edges, DrawEdgeTest, ::testing::ValuesIn(kEdges), [](const auto& info) {
    // GoogleTest allows no spaces in parameter names, so "soft raised" becomes "soft_raised".
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

TEST(DrawEdgeAdjustTest, AdjustLeavesTheRectangleInsideTheRingsDrawn) {
    Canvas canvas(10, 10);
    RECT rect{1, 2, 9, 8};
    // Two rings on four sides move each edge by 2: 1 to 3, 2 to 4, 9 to 7 and 8 to 6.
    ASSERT_TRUE(DrawEdge(canvas.Dc(), &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(rect.left, 3);
    EXPECT_EQ(rect.top, 4);
    EXPECT_EQ(rect.right, 7);
    EXPECT_EQ(rect.bottom, 6);
    RECT half{1, 2, 9, 8};
    // One ring on two sides moves just those edges by 1: left 1 to 2 and bottom 8 to 7.
    DrawEdge(canvas.Dc(), &half, BDR_SUNKENOUTER, BF_LEFT | BF_BOTTOM | BF_ADJUST);
    EXPECT_EQ(half.left, 2);
    EXPECT_EQ(half.top, 2);
    EXPECT_EQ(half.right, 9);
    EXPECT_EQ(half.bottom, 7);
}

}  // namespace
}  // namespace w95::test
