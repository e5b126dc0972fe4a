// Logical palettes. The display's system palette holds the twenty reserved colours at
// both ends; a program's palette is realised into the entries between them.
#include <algorithm>
#include <memory>

#include "gdi32/dc/device_context.h"
#include "gdi32/objects/palette.h"
#include "gdi32/objects/stock_objects.h"

using namespace w95;

namespace {

// The reserved colours take indexes 0 to 9 and 246 to 255, which leaves 256 - 2 * 10 = 236 entries
// between them.
constexpr UINT kSystemPaletteSize = 256;
constexpr UINT kReservedAtEachEnd = 10;

}  // namespace

extern "C" HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
    auto lock = GdiLock();
    // Refusing a palette without entries matters later: GetNearestColor indexes the entries with
    // the result of NearestIndex, which is 0 for an empty list.
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // palPalEntry is the start of an array that runs past the end of the struct, so the caller's
    // memory must really hold palNumEntries entries.
    std::vector<PALETTEENTRY> entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return static_cast<HPALETTE>(AddGdiObject(std::make_unique<Palette>(std::move(entries))));
}

extern "C" HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    // The type is checked before Select is called, so a pen or brush handle cast to HPALETTE fails
    // with ERROR_INVALID_HANDLE. The unnamed BOOL has no effect on the result.
    if (!dc || !LookUpGdiObject<Palette>(hPal)) return nullptr;
    return static_cast<HPALETTE>(dc->Select(hPal));
}

extern "C" UINT WINAPI RealizePalette(HDC hdc) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return GDI_ERROR;
    const auto* palette = FindGdiObjectAs<Palette>(dc->State().palette);
    // Only a palette device maps entries; the default palette is mapped already.
    if (dc->BitsPixel() != 8 || !palette || palette->IsStock()) return 0;
    // A palette of 16 entries answers 16, and one of 256 answers 236, the room between the
    // reserved colours.
    return static_cast<UINT>(std::min<size_t>(palette->entries.size(), kSystemPaletteSize - 2 * kReservedAtEachEnd));
}

extern "C" UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
    auto lock = GdiLock();
    auto* palette = LookUpGdiObject<Palette>(hpal);
    if (!palette) return 0;
    const UINT size = static_cast<UINT>(palette->entries.size());
    // Without a buffer the call asks for the size, and iStart is not looked at.
    if (!pPalEntries) return size;
    if (iStart >= size) return 0;
    // iStart is below size here, so the subtraction cannot wrap. With 20 entries, a start of 15
    // and 10 wanted, 5 are copied.
    const UINT count = std::min(cEntries, size - iStart);
    std::copy_n(palette->entries.begin() + iStart, count, pPalEntries);
    return count;
}

extern "C" UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
    auto lock = GdiLock();
    auto* palette = LookUpGdiObject<Palette>(hpal);
    // The stock palette is shared by the whole process, and GetSystemPaletteEntries reads the
    // reserved colours from it, so it is never written.
    if (!palette || palette->IsStock() || !pPalEntries) return 0;
    const UINT size = static_cast<UINT>(palette->entries.size());
    if (iStart >= size) return 0;
    const UINT count = std::min(cEntries, size - iStart);
    std::copy_n(pPalEntries, count, palette->entries.begin() + iStart);
    return count;
}

extern "C" UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
    auto lock = GdiLock();
    auto* palette = LookUpGdiObject<Palette>(h);
    // Failure needs a value that cannot be an index, since 0 is a valid answer.
    return palette ? palette->NearestIndex(color) : CLR_INVALID;
}

extern "C" COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return CLR_INVALID;
    // The colour is resolved to a plain one first, because NearestIndex compares only the red,
    // green and blue bytes. Off an 8-bit device this is already the answer.
    const COLORREF plain = dc->ResolveColor(color);
    const auto* palette = FindGdiObjectAs<Palette>(dc->State().palette);
    if (dc->BitsPixel() != 8 || !palette) return plain;
    const PALETTEENTRY& entry = palette->entries[palette->NearestIndex(plain)];
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

extern "C" UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc || dc->BitsPixel() != 8) return 0;
    if (!pPalEntries) return kSystemPaletteSize;
    // Holds the twenty reserved colours in one list: entries 0 to 9 for the low end, 10 to 19 for
    // the high end.
    const auto* reserved = FindGdiObjectAs<Palette>(StockObject(DEFAULT_PALETTE));
    UINT copied = 0;
    // Stops at the end of the system palette or of the caller's buffer, whichever comes first; a
    // start of 256 or more copies nothing.
    for (UINT i = iStart; i < kSystemPaletteSize && copied < cEntries; ++i, ++copied) {
        PALETTEENTRY entry{0, 0, 0, 0};
        // The high end is shifted down by 236 to find its place in the list of twenty: index 246
        // reads entry 10 and 255 reads entry 19. Indexes 10 to 245 match neither case and stay
        // black.
        if (i < kReservedAtEachEnd)
            entry = reserved->entries[i];
        else if (i >= kSystemPaletteSize - kReservedAtEachEnd)
            entry = reserved->entries[i - (kSystemPaletteSize - 2 * kReservedAtEachEnd)];
        pPalEntries[copied] = entry;
    }
    return copied;
}
