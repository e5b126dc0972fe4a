// Drawing DIB bits straight onto a DC.
#include <algorithm>
#include <cstdlib>

#include "gdi32/dib/dib_pixels.h"
#include "gdi32/drawing/raster_ops.h"
#include "gdi32/drawing/transfer.h"

using namespace w95;

namespace {

// The API passes no buffer length, so ReadDibInfo is told there is no limit and relies on the
// header's own counts.
constexpr size_t kTrusted = SIZE_MAX;

// The DIB as a surface in the destination's format, so that it needs no conversion.
std::unique_ptr<PixelSurface> Decode(DeviceContext& dc, const void* bits, const BITMAPINFO* info, UINT usage,
                                     DibInfo& dib) {
    DWORD error = 0;
    if (!ReadDibInfo(info, kTrusted, usage, PaletteForDib(&dc), dib, error)) {
        SetLastError(error);
        return nullptr;
    }
    if (!bits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A DC with no surface decodes to colour.
    const bool mono = dc.Surface() && dc.Surface()->IsMonochrome();
    auto pixels =
        DecodeDib(dib, static_cast<const BYTE*>(bits), mono ? SurfaceFormat::Monochrome : SurfaceFormat::Color);
    if (!pixels) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return pixels;
}

}  // namespace

// Decodes the whole image first, then stretches the chosen part of it. Success answers the height
// of the entire DIB, whatever part was drawn; 0 means failure.
extern "C" int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                                    int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                                    UINT iUsage, DWORD rop) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return 0;
    DibInfo dib;
    auto pixels = Decode(*dc, lpBits, lpbmi, iUsage, dib);
    if (!pixels) return 0;
    // A bottom-up DIB counts source rows from its bottom edge.
    const int left = StretchStart(xSrc, SrcWidth);
    const int low = StretchStart(ySrc, SrcHeight);
    // Decoded rows run from the top, so a bottom-up start is turned over. In a DIB 100 rows high,
    // start 10 with height 20 gives top 70, and rows 70 to 89 are used.
    const int top = dib.topDown ? low : dib.height - (low + std::abs(SrcHeight));
    // The source rectangle is kept in positive order, and direction is carried by the two mirror
    // flags. An axis is mirrored only when the signs differ: two negative widths cancel out.
    const ScaledSource source{pixels.get(),
                              {left, top, left + std::abs(SrcWidth), top + std::abs(SrcHeight)},
                              (DestWidth < 0) != (SrcWidth < 0),
                              (DestHeight < 0) != (SrcHeight < 0)};
    const RECT area = StretchArea(*dc, xDest, yDest, DestWidth, DestHeight);
    if (!StretchPixels(*dc, area, source, BlitSource{}, RopTable(rop))) return 0;
    return dib.height;
}

extern "C" int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                                        UINT StartScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                                        UINT ColorUse) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return 0;
    DWORD error = 0;
    DibInfo dib;
    if (!ReadDibInfo(lpbmi, kTrusted, ColorUse, PaletteForDib(dc), dib, error)) {
        SetLastError(error);
        return 0;
    }
    // Null bits fail with 0, while a DC without a surface has nothing to draw on and still reports
    // all lines as handled.
    if (!lpvBits || !dc->Surface()) return lpvBits ? static_cast<int>(cLines) : 0;
    // The bits hold scan lines StartScan to StartScan + cLines of the whole image.
    DWORD allocError = 0;
    // The surface has the size of the whole image even when the call brings only a band of it, so
    // source coordinates need no shift by StartScan. Using the DC's own format spares a conversion
    // in the transfer.
    auto pixels = PixelSurface::Create(dib.width, dib.height, dc->Surface()->Format(), allocError);
    if (!pixels) {
        SetLastError(allocError);
        return 0;
    }
    const int lines = WriteScans(*pixels, dib, static_cast<const BYTE*>(lpvBits), StartScan, cLines);
    // ySrc counts from the bottom edge in a bottom-up DIB: with 100 rows, ySrc 0 and h 20, the
    // copy starts at row 80.
    const int top = dib.topDown ? ySrc : dib.height - (ySrc + static_cast<int>(h));
    const RECT area = SurfaceArea(*dc, xDest, yDest, static_cast<int>(w), static_cast<int>(h));
    if (!TransferPixels(*dc, area, *pixels, {xSrc, top}, BlitSource{}, kSrcCopy)) return 0;
    // Counts the scan lines taken from the bits, not the rows that reached the DC after clipping.
    return lines;
}
