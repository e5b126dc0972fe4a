// Device-dependent bitmaps: made empty, from bits in the bitmap's own row format, or to
// match a DC.
#include <algorithm>
#include <vector>

#include "gdi32/dc/device_context.h"
#include "gdi32/dib/row_format.h"
#include "gdi32/objects/bitmap.h"

using namespace w95;

namespace w95 {

HBITMAP AddBitmap(int width, int height, WORD bitsPixel) {
    DWORD error = 0;
    // Only depth 1 gets a monochrome surface. Other depths share the colour format, and bitsPixel
    // merely records what the bitmap reports and how its bits are laid out for programs.
    const SurfaceFormat format = bitsPixel == 1 ? SurfaceFormat::Monochrome : SurfaceFormat::Color;
    auto surface = PixelSurface::Create(width, height, format, error);
    if (!surface) {
        SetLastError(error);
        return nullptr;
    }
    return static_cast<HBITMAP>(AddGdiObject(std::make_unique<Bitmap>(std::move(surface), bitsPixel)));
}

// The held bitmap matters only when it is monochrome; a memory DC holding a colour one answers
// with the DC's own depth.
WORD CompatibleBitsPixel(const DeviceContext& dc) {
    if (dc.GetKind() == DeviceContext::Kind::Memory) {
        const auto* held = FindGdiObjectAs<Bitmap>(dc.State().bitmap);
        if (held && held->surface->IsMonochrome()) return 1;
    }
    return static_cast<WORD>(dc.BitsPixel());
}

}  // namespace w95

extern "C" HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
    auto lock = GdiLock();
    // Planes and bits per pixel are folded into one depth, so 4 planes of 1 bit are treated as 4
    // bits per pixel. The product, not nBitCount, is checked and stored.
    const UINT bitCount = nPlanes * nBitCount;
    if (nWidth < 0 || nHeight < 0 || nPlanes == 0 || !RowFormat::IsSupportedBitCount(static_cast<int>(bitCount))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty size gives the 1 by 1 monochrome bitmap.
    if (nWidth == 0 || nHeight == 0) return AddBitmap(1, 1, 1);
    HBITMAP handle = AddBitmap(nWidth, nHeight, static_cast<WORD>(bitCount));
    if (handle && lpBits) {
        auto* bitmap = FindGdiObjectAs<Bitmap>(handle);
        const size_t rowBytes = RowBytes(nWidth, static_cast<int>(bitCount), 2);
        // SetBitmapBits takes the GDI lock again while it is held here, so the lock has to allow
        // nesting. The byte count is computed from the size, so lpBits must hold that many bytes.
        SetBitmapBits(handle, static_cast<DWORD>(rowBytes * static_cast<size_t>(bitmap->Height())), lpBits);
    }
    return handle;
}

// bmWidthBytes is not consulted: CreateBitmap works out the row length from the width and depth,
// so the bits must be in word-aligned rows.
extern "C" HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* pbm) {
    if (!pbm) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

extern "C" HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return nullptr;
    if (cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (cx == 0 || cy == 0) return AddBitmap(1, 1, 1);
    // The depth follows the DC's current bitmap, so a memory DC still holding a monochrome one
    // yields a monochrome result.
    return AddBitmap(cx, cy, CompatibleBitsPixel(*dc));
}

extern "C" LONG WINAPI GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits) {
    auto lock = GdiLock();
    auto* bitmap = LookUpGdiObject<Bitmap>(hbit);
    if (!bitmap) return 0;
    const size_t rowBytes = RowBytes(bitmap->Width(), bitmap->bitsPixel, 2);
    const size_t total = rowBytes * static_cast<size_t>(bitmap->Height());
    // A null buffer asks for the size needed, whatever cb is, so this test must come before the
    // one on cb.
    if (!lpvBits) return static_cast<LONG>(total);
    if (cb <= 0) return 0;
    // A bitmap's own bits: rows aligned to words, the top row first.
    const RowFormat format = RowFormat::Default(bitmap->bitsPixel);
    // The count may end inside a row. With rows of 4 bytes, a total of 8 and cb 6, the loop writes
    // 4 bytes and then 2, and returns 6.
    const size_t wanted = std::min(total, static_cast<size_t>(cb));
    std::vector<BYTE> row(rowBytes);
    auto* out = static_cast<BYTE*>(lpvBits);
    for (size_t y = 0; y * rowBytes < wanted; ++y) {
        // The buffer is reused for each row, so clearing it keeps bits that EncodeRow does not
        // write from carrying over from the row above.
        std::fill(row.begin(), row.end(), 0);
        EncodeRow(format, bitmap->surface->Row(static_cast<int>(y)), bitmap->Width(), row.data());
        // Encoding goes through `row` because a whole row is produced each time, while the
        // program's buffer may have room for only part of the last one.
        std::copy_n(row.data(), std::min(rowBytes, wanted - y * rowBytes), out + y * rowBytes);
    }
    return static_cast<LONG>(wanted);
}

extern "C" LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits) {
    auto lock = GdiLock();
    auto* bitmap = LookUpGdiObject<Bitmap>(hbm);
    if (!bitmap) return 0;
    if (!pvBits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t rowBytes = RowBytes(bitmap->Width(), bitmap->bitsPixel, 2);
    // Only whole rows are taken, unlike in GetBitmapBits: with rows of 4 bytes, cb 10 sets 2 rows
    // and returns 8. Rows beyond the data keep their pixels. The division needs a width of at
    // least 1, which CreateBitmap and CreateCompatibleBitmap ensure by replacing empty sizes.
    const size_t rows = std::min(static_cast<size_t>(bitmap->Height()), static_cast<size_t>(cb) / rowBytes);
    // A bitmap's own bits: rows aligned to words, the top row first.
    const RowFormat format = RowFormat::Default(bitmap->bitsPixel);
    PixelSurface& surface = *bitmap->surface;
    for (size_t y = 0; y < rows; ++y) {
        uint32_t* target = surface.Row(static_cast<int>(y));
        DecodeRow(format, static_cast<const BYTE*>(pvBits) + y * rowBytes, target, surface.Width());
        // DecodeRow writes straight into the surface's row, so each pixel is then passed through
        // Store to get the value this surface keeps for it.
        for (int x = 0; x < surface.Width(); ++x) target[x] = surface.Store(target[x]);
    }
    return static_cast<LONG>(rows * rowBytes);
}

extern "C" BOOL WINAPI GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize) {
    auto lock = GdiLock();
    // The lookup serves only to reject a bad handle, as nothing is read from the bitmap.
    if (!LookUpGdiObject<Bitmap>(hbit) || !lpsize) return FALSE;
    *lpsize = {0, 0};  // no program sets a dimension in 0.1 mm
    return TRUE;
}
