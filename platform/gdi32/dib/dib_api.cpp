// Device-independent bitmaps: DIB sections, and the bits of bitmaps in DIB formats.
#include <algorithm>
#include <cstdint>
#include <new>

#include "gdi32/dib/dib_pixels.h"
#include "gdi32/objects/bitmap.h"
#include "gdi32/objects/palette.h"
#include "gdi32/surface/screen.h"

using namespace w95;

namespace {

// As the available length, it makes the length checks in ReadDibInfo pass, so the caller's memory
// must really hold the header, masks and colour table.
constexpr size_t kTrusted = SIZE_MAX;  // a program's own header is read as Windows reads it

// Turns the error code of ReadDibInfo into the thread's last error; dib is filled only when this
// answers true.
bool Read(const void* info, UINT usage, const DeviceContext* dc, DibInfo& dib) {
    DWORD error = 0;
    if (ReadDibInfo(info, kTrusted, usage, PaletteForDib(dc), dib, error)) return true;
    SetLastError(error);
    return false;
}

// An optional DC: null is allowed, a handle that is no DC is not.
bool OptionalDc(HDC hdc, DeviceContext*& dc) {
    dc = hdc ? LookUpGdiObject<DeviceContext>(hdc) : nullptr;
    return !hdc || dc;
}

// The colours GetDIBits describes a bitmap with at a colour-table depth: the DC's own
// palette when a program selected one, else Windows' defaults.
RowFormat OutputFormat(const DibInfo& requested, const DeviceContext* dc) {
    // Above 8 bits a pixel holds its colour itself, so there is no table to choose.
    if (requested.format.bitCount > 8) return requested.format;
    RowFormat format = RowFormat::Default(requested.format.bitCount);
    const Palette* palette = PaletteForDib(dc);
    if (format.bitCount == 8 && palette && !palette->IsStock()) {
        format.colors.clear();
        for (const PALETTEENTRY& entry : palette->entries)
            format.colors.push_back(PixelFromRgb(entry.peRed, entry.peGreen, entry.peBlue));
        // Pads or cuts to one colour for each 8-bit index: a palette of 16 entries is followed by
        // 240 black ones.
        format.colors.resize(256, kBlackPixel);
    }
    return format;
}

}  // namespace

extern "C" HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                           DWORD) {
    auto lock = GdiLock();
    // Cleared before any check, so each failing path leaves the caller a null pointer and not an
    // old one.
    if (ppvBits) *ppvBits = nullptr;
    DeviceContext* dc = nullptr;
    DibInfo dib;
    if (!OptionalDc(hdc, dc) || !Read(pbmi, usage, dc, dib)) return nullptr;
    // The surfaces are 32-bit: so are the DIB sections programs draw on directly.
    const RowFormat& format = dib.format;
    if (hSection || format.bitCount != 32 || format.redMask != 0xFF0000 || format.greenMask != 0xFF00 ||
        format.blueMask != 0xFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Read has already refused sizes that are not positive, and made the height positive for
    // top-down images too.
    const size_t count = static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height);
    // The trailing parentheses zero the pixels, and nothrow turns a failed allocation into the
    // null tested below.
    std::unique_ptr<uint32_t[]> memory(new (std::nothrow) uint32_t[count]());
    if (!memory) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const ptrdiff_t stride = static_cast<ptrdiff_t>(dib.width) * 4;
    // Row 0 of the surface is the top of the picture, which a bottom-up DIB keeps last in memory.
    // For 10 by 4 pixels, count is 40, the first row starts at element 30 and the stride is -40
    // bytes.
    uint32_t* firstRow = dib.topDown ? memory.get() : memory.get() + count - static_cast<size_t>(dib.width);
    auto bitmap = std::make_unique<Bitmap>(
        PixelSurface::Wrap(firstRow, dib.width, dib.height, dib.topDown ? stride : -stride, SurfaceFormat::Color), 32);
    DIBSECTION section{};
    section.dsBmih = pbmi->bmiHeader;
    // A larger header may have been passed in, but only the BITMAPINFOHEADER part is kept, so the
    // size must say so.
    section.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    section.dsBmih.biSizeImage = static_cast<DWORD>(dib.imageBytes);
    section.dsBitfields[0] = format.redMask;
    section.dsBitfields[1] = format.greenMask;
    section.dsBitfields[2] = format.blueMask;
    bitmap->dibSection = section;
    // The surface only wraps this memory, so the bitmap has to own it. Moving the unique_ptr does
    // not move the block, and the row pointer stays good.
    bitmap->dibBits = std::move(memory);
    // Taken before the bitmap is moved away. It is the start of the block, which for a bottom-up
    // section is the bottom row and not firstRow.
    void* bits = bitmap->dibBits.get();
    HBITMAP handle = static_cast<HBITMAP>(AddGdiObject(std::move(bitmap)));
    if (handle && ppvBits) *ppvBits = bits;
    return handle;
}

// The DC matters only for its palette, used when the colour table holds palette indexes, and may
// be null. The result is the count from WriteScans, or 0 when the arguments are refused.
extern "C" int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
                                const BITMAPINFO* lpbmi, UINT ColorUse) {
    auto lock = GdiLock();
    DeviceContext* dc = nullptr;
    auto* bitmap = LookUpGdiObject<Bitmap>(hbm);
    DibInfo dib;
    if (!bitmap || !OptionalDc(hdc, dc) || !Read(lpbmi, ColorUse, dc, dib)) return 0;
    if (!lpBits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WriteScans(*bitmap->surface, dib, static_cast<const BYTE*>(lpBits), start, cLines);
}

// Works in three ways: null bits with a zero bit count describe the bitmap, null bits with a depth
// fill in the header and colour table for that depth, and non-null bits also get the scan lines.
extern "C" int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                                UINT usage) {
    auto lock = GdiLock();
    DeviceContext* dc = nullptr;
    auto* bitmap = LookUpGdiObject<Bitmap>(hbm);
    if (!bitmap || !OptionalDc(hdc, dc)) return 0;
    // The fields are written back through the info header layout, which a shorter core header has
    // no room for.
    if (!lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    if (!lpvBits && header.biBitCount == 0) {
        // The bitmap's own description.
        header.biWidth = bitmap->Width();
        header.biHeight = bitmap->Height();
        header.biPlanes = 1;
        header.biBitCount = bitmap->bitsPixel;
        header.biCompression = BI_RGB;
        // DIB rows are padded to 4 bytes: 10 pixels at 24 bits take 30 bytes, stored as 32.
        header.biSizeImage = static_cast<DWORD>(RowBytes(bitmap->Width(), bitmap->bitsPixel, 4) * bitmap->Height());
        header.biClrUsed = 0;
        return bitmap->Height();
    }
    // The format asked for, at the bitmap's size; only its depth and direction count.
    const bool topDown = header.biHeight < 0;
    // The bitmap's size overwrites the caller's before Read, so that the row and image sizes in
    // dib are those of the bitmap. The sign of the height is kept, as it gives the row order.
    header.biWidth = bitmap->Width();
    header.biHeight = topDown ? -bitmap->Height() : bitmap->Height();
    header.biPlanes = 1;
    // The caller's count may be left over from other use; zero means a full table for the depth.
    if (header.biCompression != BI_BITFIELDS) header.biClrUsed = 0;
    DibInfo dib;
    if (!Read(lpbmi, DIB_RGB_COLORS, dc, dib)) return 0;
    // The table Read found in the caller's buffer is only space for output, so its colours are
    // replaced here.
    dib.format = OutputFormat(dib, dc);
    header.biSizeImage = static_cast<DWORD>(dib.imageBytes);
    if (dib.format.bitCount <= 8 && usage == DIB_RGB_COLORS) WriteColorTable(dib.format, lpbmi->bmiColors);
    if (!lpvBits) return bitmap->Height();
    return ReadScans(*bitmap->surface, dib, static_cast<BYTE*>(lpvBits), start, cLines);
}

// pbmih gives the size of the new bitmap, while pbmi describes the initial bits. The depth comes
// from the DC, or from the screen without one, and not from the header.
extern "C" HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                                         const BITMAPINFO* pbmi, UINT iUsage) {
    auto lock = GdiLock();
    DeviceContext* dc = nullptr;
    if (!OptionalDc(hdc, dc)) return nullptr;
    if (!pbmih) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DibInfo size;
    if (!Read(pbmih, DIB_RGB_COLORS, dc, size)) return nullptr;
    HBITMAP handle = AddBitmap(size.width, size.height, dc ? CompatibleBitsPixel(*dc) : ScreenBitsPerPixel());
    // Without CBM_INIT, bits or their description, the bitmap is returned with no pixels copied.
    // SetDIBits takes the GDI lock again while it is held here, so that lock must allow re-entry.
    if (handle && (flInit & CBM_INIT) && pjBits && pbmi &&
        !SetDIBits(hdc, handle, 0, static_cast<UINT>(size.height), pjBits, pbmi, iUsage)) {
        // The caller never learns this handle, so it has to be deleted here.
        DeleteObject(handle);
        return nullptr;
    }
    return handle;
}

extern "C" BOOL WINAPI GdiFlush(void) {
    return TRUE;  // drawing is never batched: a DIB section's bits are up to date after each call
}
