// DIB scan lines to and from surfaces.
#include "gdi32/dib/dib_pixels.h"

#include <algorithm>
#include <vector>

#include "gdi32/objects/palette.h"
#include "gdi32/objects/stock_objects.h"

namespace w95 {

// Converts between DIB scan lines and surface pixels one row at a time, leaving the format work to
// DecodeRow and EncodeRow. WriteScans and ReadScans index the bits from the first scan line handed
// over, while `start` plus that index picks the surface row, so a caller can move just a band of
// the image. DecodeDib runs WriteScans over the whole height of a new surface.
const Palette* PaletteForDib(const DeviceContext* dc) {
    return FindGdiObjectAs<Palette>(dc ? dc->State().palette : StockObject(DEFAULT_PALETTE));
}

int WriteScans(PixelSurface& surface, const DibInfo& dib, const BYTE* bits, UINT start, UINT lines) {
    const int width = std::min(dib.width, surface.Width());
    // Holds a full DIB row, since DecodeRow fills dib.width pixels even when the surface is
    // narrower.
    std::vector<uint32_t> row(static_cast<size_t>(dib.width));
    int written = 0;
    for (UINT i = 0; i < lines && start + i < static_cast<UINT>(dib.height); ++i) {
        const int y = dib.RowOfScan(static_cast<int>(start + i));
        // Counted before the height test, so scan lines that fall below the surface still count as
        // written.
        ++written;
        if (y >= surface.Height()) continue;
        DecodeRow(dib.format, bits + dib.OffsetOfScan(static_cast<int>(i)), row.data(), dib.width);
        uint32_t* target = surface.Row(y);
        for (int x = 0; x < width; ++x) target[x] = surface.Store(row[x]);
    }
    return written;
}

int ReadScans(const PixelSurface& surface, const DibInfo& dib, BYTE* bits, UINT start, UINT lines) {
    const int width = std::min(dib.width, surface.Width());
    int read = 0;
    for (UINT i = 0; i < lines && start + i < static_cast<UINT>(dib.height); ++i) {
        const int y = dib.RowOfScan(static_cast<int>(start + i));
        BYTE* target = bits + dib.OffsetOfScan(static_cast<int>(i));
        // Clears the padding and any pixels beyond the surface's width; a row below the surface
        // comes back as zeros and still counts as read.
        std::fill_n(target, dib.rowBytes, 0);
        if (y < surface.Height()) EncodeRow(dib.format, surface.Row(y), width, target);
        ++read;
    }
    return read;
}

std::unique_ptr<PixelSurface> DecodeDib(const DibInfo& dib, const BYTE* bits, SurfaceFormat format) {
    DWORD error = 0;
    auto surface = PixelSurface::Create(dib.width, dib.height, format, error);
    if (surface) WriteScans(*surface, dib, bits, 0, static_cast<UINT>(dib.height));
    return surface;
}

}  // namespace w95
