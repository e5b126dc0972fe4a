// Reading DIB headers and colour tables.
#include "gdi32/dib/dib_info.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "gdi32/objects/palette.h"
#include "gdi32/surface/pixel_surface.h"

namespace w95 {
namespace {

constexpr DWORD kCoreHeaderBytes = sizeof(BITMAPCOREHEADER);
constexpr DWORD kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
// The header sizes that exist: core, info, info with masks (52, 56), versions 4 and 5.
constexpr DWORD kHeaderSizes[] = {kCoreHeaderBytes, kInfoHeaderBytes, 52, 56, 108, 124};
constexpr size_t kMaskBytes = 3 * sizeof(DWORD);

// Lets a check record its error and return false in one statement.
bool Fail(DWORD& error, DWORD code) {
    error = code;
    return false;
}

// Copies the value out because a DIB may start at any address, where reading through a cast
// pointer could be misaligned.
template <class T>
T ReadAt(const BYTE* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

}  // namespace

// Checks everything on a local copy: out is written only on success, and error only on failure.
// Data that ends too early gives ERROR_INVALID_DATA, as distinct from values that are not
// accepted.
bool ReadDibInfo(const void* info, size_t available, UINT usage, const Palette* palette, DibInfo& out, DWORD& error) {
    const auto* bytes = static_cast<const BYTE*>(info);
    if (!bytes || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return Fail(error, ERROR_INVALID_PARAMETER);
    if (available < sizeof(DWORD)) return Fail(error, ERROR_INVALID_DATA);
    // Each header layout starts with its own size, which tells the layouts apart.
    const DWORD headerSize = ReadAt<DWORD>(bytes, 0);
    if (std::find(std::begin(kHeaderSizes), std::end(kHeaderSizes), headerSize) == std::end(kHeaderSizes))
        return Fail(error, ERROR_INVALID_PARAMETER);
    if (available < headerSize) return Fail(error, ERROR_INVALID_DATA);

    DibInfo dib;
    // Wider than the header's field, so that negating the lowest 32-bit height cannot overflow.
    long long height;
    WORD planes, bitCount;
    DWORD colorsUsed = 0;
    // The core header has unsigned 16-bit sides and no compression or colour count, so such a DIB
    // is bottom-up and has a full table.
    if (headerSize == kCoreHeaderBytes) {
        const auto core = ReadAt<BITMAPCOREHEADER>(bytes, 0);
        dib.core = true;
        dib.width = core.bcWidth;
        height = core.bcHeight;
        planes = core.bcPlanes;
        bitCount = core.bcBitCount;
    } else {
        // The larger headers begin with these same fields, so one read serves them all.
        const auto header = ReadAt<BITMAPINFOHEADER>(bytes, 0);
        dib.width = header.biWidth;
        height = header.biHeight;
        planes = header.biPlanes;
        bitCount = header.biBitCount;
        dib.compression = header.biCompression;
        colorsUsed = header.biClrUsed;
    }
    dib.topDown = height < 0;
    if (height < 0) height = -height;
    if (dib.width <= 0 || height <= 0 || planes != 1 || !RowFormat::IsSupportedBitCount(bitCount))
        return Fail(error, ERROR_INVALID_PARAMETER);
    // Masks have a meaning only at 16 and 32 bits; at other depths BI_BITFIELDS is refused below,
    // as are the run-length formats.
    const bool bitfields = dib.compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32);
    if (dib.compression != BI_RGB && !bitfields) return Fail(error, ERROR_INVALID_PARAMETER);
    // The height is compared while still 64-bit, so the cast to int cannot cut it.
    if (height > PixelSurface::kMaxSide || !PixelSurface::SizeIsAllowed(dib.width, static_cast<int>(height)))
        return Fail(error, ERROR_NOT_ENOUGH_MEMORY);
    dib.height = static_cast<int>(height);

    dib.format = RowFormat::Default(bitCount);
    dib.format.colors.clear();
    size_t offset = headerSize;
    if (bitfields) {
        // The masks follow a BITMAPINFOHEADER; larger headers hold them at the same place.
        if (headerSize == kInfoHeaderBytes) {
            if (available < offset + kMaskBytes) return Fail(error, ERROR_INVALID_DATA);
            // Only here do the masks lie outside the header, which moves the colour table from
            // byte 40 to byte 52.
            offset += kMaskBytes;
        }
        dib.format.redMask = ReadAt<DWORD>(bytes, kInfoHeaderBytes);
        dib.format.greenMask = ReadAt<DWORD>(bytes, kInfoHeaderBytes + 4);
        dib.format.blueMask = ReadAt<DWORD>(bytes, kInfoHeaderBytes + 8);
    }
    const DWORD maxColors = bitCount <= 8 ? DWORD{1} << bitCount : 0;
    // At 8 bits, a count of 16 means 16 entries, while 0 or 300 means the full 256. Above 8 bits
    // the table is not needed for the pixels, but its entries still take up space before them.
    DWORD tableEntries = bitCount <= 8 ? (colorsUsed && colorsUsed < maxColors ? colorsUsed : maxColors) : colorsUsed;
    if (tableEntries > 256) return Fail(error, ERROR_INVALID_PARAMETER);
    const size_t entryBytes = usage == DIB_PAL_COLORS ? sizeof(WORD) : dib.core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
    // Subtracting cannot wrap around, because the checks above ensure that available is at least
    // offset.
    if (available - offset < tableEntries * entryBytes) return Fail(error, ERROR_INVALID_DATA);
    if (bitCount <= 8) {
        for (DWORD i = 0; i < tableEntries; ++i) {
            const BYTE* entry = bytes + offset + i * entryBytes;
            if (usage == DIB_PAL_COLORS) {
                const WORD index = ReadAt<WORD>(entry, 0);
                // An index with no palette entry behind it becomes black and does not fail the
                // read.
                const bool known = palette && index < palette->entries.size();
                const PALETTEENTRY color = known ? palette->entries[index] : PALETTEENTRY{0, 0, 0, 0};
                dib.format.colors.push_back(PixelFromRgb(color.peRed, color.peGreen, color.peBlue));
            } else {
                // Both RGBTRIPLE and RGBQUAD store blue, green, red in that order, so only the
                // entry size differs.
                dib.format.colors.push_back(PixelFromRgb(entry[2], entry[1], entry[0]));
            }
        }
    }
    // In a packed DIB the pixel bits start this many bytes after the header's first byte.
    dib.headerBytes = offset + tableEntries * entryBytes;
    dib.rowBytes = RowBytes(dib.width, bitCount, 4);
    dib.imageBytes = dib.rowBytes * static_cast<size_t>(dib.height);
    out = std::move(dib);
    return true;
}

// The caller must provide room for as many entries as the format has colours. The low byte of a
// pixel is blue, so 0x00112233 becomes blue 0x33, green 0x22, red 0x11.
void WriteColorTable(const RowFormat& format, RGBQUAD* colors) {
    for (size_t i = 0; i < format.colors.size(); ++i) {
        const uint32_t pixel = format.colors[i];
        colors[i] = {static_cast<BYTE>(pixel), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel >> 16), 0};
    }
}

}  // namespace w95
