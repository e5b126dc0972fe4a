// The header and colour table of a device-independent bitmap, read with every size
// checked against the bytes that may be read, so that a damaged or truncated bitmap fails
// instead of being read past its end.
#pragma once
#include <cstddef>

#include "gdi32/dib/row_format.h"

namespace w95 {

struct Palette;

struct DibInfo {
    int width = 0;
    int height = 0;  // rows, always positive
    bool topDown = false;
    DWORD compression = BI_RGB;
    bool core = false;       // a BITMAPCOREHEADER
    size_t headerBytes = 0;  // header, masks and colour table: where packed bits start
    size_t rowBytes = 0;
    size_t imageBytes = 0;
    RowFormat format;

    // The row of the bits holding scan line `scan` (0 is the bottom row of a bottom-up DIB).
    size_t OffsetOfScan(int scan) const { return static_cast<size_t>(scan) * rowBytes; }
    // The row of the image, counted from the top, that a scan line shows.
    int RowOfScan(int scan) const { return topDown ? scan : height - 1 - scan; }
};

// Reads a BITMAPINFO (or BITMAPCOREINFO) of which `available` bytes may be read. With
// DIB_PAL_COLORS the colour table holds indexes into `palette`. Fails with
// ERROR_INVALID_PARAMETER for a damaged or unsupported header, ERROR_INVALID_DATA for a
// truncated one, ERROR_NOT_ENOUGH_MEMORY for an absurd size.
bool ReadDibInfo(const void* info, size_t available, UINT usage, const Palette* palette, DibInfo& out, DWORD& error);

// Writes the colour table of `format` into a BITMAPINFO's colours (RGBQUADs).
void WriteColorTable(const RowFormat& format, RGBQUAD* colors);

}  // namespace w95
