// Device contexts: memory and display DCs, what their devices report, origins, clip
// rectangles and saved states.
#include <cstdlib>

#include <gtest/gtest.h>
#include <win32/win32.h>

#include "gdi32/dc/surface_dc.h"
#include "gdi32/surface/pixel_surface.h"
#include "gdi32/surface/screen.h"

namespace {

// Exercises device contexts through the public GDI calls, together with the functions that lay a
// DC over a surface and set the screen depth. The tests make their own DCs, bitmaps and other
// objects, and compare what the calls return with values worked out by hand. The screen depth is
// shared by the whole process, so the first test, which sets it to 8, puts it back to 32 for the
// tests after it.
TEST(DeviceContextTest, TheDisplayReportsNinetySixDpiAndTheDepthAskedFor) {
    for (int bits : {32, 8}) {
        w95::SetScreenBitsPerPixel(bits);
        HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(screen, nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // The memory DC must report the display's figures, 800 by 600 included, although the
        // bitmap it starts with is a single pixel.
        for (HDC dc : {screen, memory}) {
            EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), bits);
            EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
            EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
            EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
            EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
            EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
            EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), bits == 8 ? 256 : 0);
            EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, bits == 8);
        }
        EXPECT_EQ(GetObjectType(screen), static_cast<DWORD>(OBJ_DC));
        EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
        EXPECT_TRUE(DeleteDC(memory));
        EXPECT_TRUE(DeleteDC(screen));
    }
    // Without this, DCs made by later tests would report 8 bits.
    w95::SetScreenBitsPerPixel(32);
    EXPECT_EQ(CreateDCA("PRINTER", nullptr, nullptr, nullptr), nullptr) << "only the display exists";
}

// The defaults are compared by handle with the stock objects, so an equal but separately made pen
// or brush would not pass.
TEST(DeviceContextTest, AMemoryDcStartsWithAOneByOneMonochromeBitmapAndTheStockObjects) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);

    // A bitmap compatible with it is monochrome too, one compatible with the screen is not.
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP color = CreateCompatibleBitmap(screen, 8, 8);
    GetObjectA(mono, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    GetObjectA(color, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // This 32 is a row length, 8 pixels of 4 bytes each, and not the depth checked just above.
    EXPECT_EQ(info.bmWidthBytes, 32);
    DeleteObject(mono);
    DeleteObject(color);
    DeleteDC(screen);
    DeleteDC(dc);
}

// A device point is the logical point minus the window origin plus the viewport origin: (15, 30) -
// (10, 20) + (100, 200) = (105, 210). DPtoLP runs the same sum backwards.
TEST(DeviceContextTest, WindowAndViewportOriginsMoveLogicalPoints) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Starting from -1 shows that the call really wrote the zeros.
    POINT previous{-1, -1};
    EXPECT_TRUE(SetWindowOrgEx(dc, 10, 20, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    EXPECT_TRUE(SetViewportOrgEx(dc, 100, 200, nullptr));
    POINT points[2] = {{10, 20}, {15, 30}};
    EXPECT_TRUE(LPtoDP(dc, points, 2));
    EXPECT_EQ(points[0].x, 100);
    EXPECT_EQ(points[0].y, 200);
    EXPECT_EQ(points[1].x, 105);
    EXPECT_EQ(points[1].y, 210);
    EXPECT_TRUE(DPtoLP(dc, points, 2));
    EXPECT_EQ(points[1].x, 15);
    EXPECT_EQ(points[1].y, 30);
    // The offset adds to the current origin and hands back the one before it, so x reads 100 here
    // and y reads 200 + 2 = 202 below.
    EXPECT_TRUE(OffsetViewportOrgEx(dc, 1, 2, &previous));
    EXPECT_EQ(previous.x, 100);
    GetViewportOrgEx(dc, &previous);
    EXPECT_EQ(previous.y, 202);
    EXPECT_EQ(SetMapMode(dc, 2), 0) << "only MM_TEXT";
    DeleteDC(dc);
}

TEST(DeviceContextTest, ClipRectanglesNarrowTheClipBoxInLogicalCoordinates) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(40, 30, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);

    EXPECT_EQ(IntersectClipRect(dc, 5, 5, 25, 20), SIMPLEREGION);
    // A hole inside the rectangle leaves a shape that one rectangle cannot describe, hence the
    // complex result.
    EXPECT_EQ(ExcludeClipRect(dc, 10, 10, 15, 15), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(dc, 12, 12));
    EXPECT_TRUE(PtVisible(dc, 9, 12));
    // Right and bottom edges are exclusive: the clip ends at 25, so x = 24 is the last visible
    // column.
    EXPECT_FALSE(PtVisible(dc, 25, 12));
    // The clip stays where it is on the device, 5,5 to 25,20. Only its logical description moves
    // by the new origin, to 10,10 to 30,25.
    SetWindowOrgEx(dc, 5, 5, nullptr);
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 25);

    // The selected region is copied, and is in device coordinates.
    HRGN region = CreateRectRgn(0, 0, 4, 4);
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    DeleteObject(region);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The window origin of 5 still applies, so device columns 0 to 4 read back as 5 to 9.
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 9);
    // GetClipRgn fills a region that already exists, so an empty one is made for it.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, copy), 1);
    EXPECT_TRUE(PtInRegion(copy, 3, 3));
    // A null region removes the program's clip and leaves the whole bitmap, again a single
    // rectangle.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc, copy), 0) << "no clip region any more";
    DeleteObject(copy);
    // The DC goes first because a bitmap cannot be deleted while it is selected.
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(DeviceContextTest, RestoreDcBringsBackObjectsAttributesOriginsAndClip) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    SelectObject(dc, pen);
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, TRANSPARENT);
    SetWindowOrgEx(dc, 7, 7, nullptr);
    // Makes the clip empty, so the SIMPLEREGION expected after the restore can only come from the
    // saved state.
    IntersectClipRect(dc, 0, 0, 0, 0);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(4, 5, 6));

    // A negative number counts back from the newest state, so -1 is state 2, saved after the
    // colour became (1, 2, 3).
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    // A positive number names the state itself; state 1 dates from before the pen, colour, mode,
    // origin and clip were changed.
    EXPECT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    POINT origin{};
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_FALSE(RestoreDC(dc, 1)) << "that state was used up";
    EXPECT_TRUE(DeleteObject(pen)) << "no state holds the pen any more";
    DeleteDC(dc);
}

// EXPECT_EXIT runs the block in a child process. std::exit still runs the static destructors
// there, so exit code 0 shows that they cope with a live DC and its selected objects.
TEST(DeviceContextTest, AProgramMayEndWithDcsAndObjectsStillAlive) {
    EXPECT_EXIT(
        {
            HDC dc = CreateCompatibleDC(nullptr);
            SelectObject(dc, CreateBitmap(4, 4, 1, 32, nullptr));
            SelectObject(dc, CreateSolidBrush(RGB(1, 2, 3)));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DeviceContextTest, ASurfaceDcDrawsWhereItsOwnerPutsItAndOnlyThere) {
    // As a window's DC will: its device origin at the client area, its visible region the
    // part of the surface it may touch, a program's clip region narrowing that.
    DWORD error = 0;
    auto surface = w95::PixelSurface::Create(20, 12, w95::SurfaceFormat::Color, error);
    ASSERT_TRUE(surface);
    // The region is relative to the device origin: 10 by 8 at (5, 2) covers surface columns 5 to
    // 14 and rows 2 to 9.
    HDC dc = w95::CreateSurfaceDC(*surface, {5, 2}, w95::Region(RECT{0, 0, 10, 8}));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The rectangle reaches past the surface on all sides, so clipping alone decides which pixels
    // turn white.
    PatBlt(dc, -100, -100, 300, 300, PATCOPY);
    auto painted = [&](int x, int y) { return surface->At(x, y) == 0xFFFFFFu; };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(painted(x, y), x >= 5 && x < 15 && y >= 2 && y < 10) << x << "," << y;
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "device (0,0) is surface (5,2)";
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The box is measured from the DC's own origin, so its right edge is 10 and not the surface's
    // 15.
    EXPECT_EQ(box.right, 10);

    // Back to black, so white left by the first painting cannot pass for the second.
    surface->Fill(0);
    ASSERT_TRUE(w95::SetSurfaceDCArea(dc, *surface, {0, 0}, w95::Region(RECT{0, 0, 20, 12})));
    // The surface ends at column 20, which leaves just columns 18 and 19 of row 0.
    IntersectClipRect(dc, 18, 0, 40, 1);
    PatBlt(dc, 0, 0, 20, 12, PATCOPY);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(painted(x, 0), x >= 18) << x;
    EXPECT_FALSE(painted(19, 1));
    EXPECT_TRUE(DeleteDC(dc));
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(w95::SetSurfaceDCArea(memory, *surface, {0, 0}, w95::Region())) << "only surface DCs move";
    DeleteDC(memory);
}

TEST(DeviceContextTest, CallsOnAHandleThatIsNoDcFail) {
    HBRUSH brush = CreateSolidBrush(0);
    // A live handle of another type, so the calls must check the type as well as find the object.
    HDC notADc = reinterpret_cast<HDC>(brush);
    EXPECT_EQ(SaveDC(notADc), 0);
    EXPECT_EQ(GetDeviceCaps(notADc, BITSPIXEL), 0);
    // Failure has its own value here, because 0 would be a valid colour, black.
    EXPECT_EQ(SetTextColor(notADc, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(notADc));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc)) << "deleted once";
    DeleteObject(brush);
}

}  // namespace
