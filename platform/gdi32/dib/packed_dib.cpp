// Bitmaps from packed DIBs and .BMP files.
#include "gdi32/dib/packed_dib.h"

#include <cstring>
#include <optional>

#include "gdi32/dib/dib_info.h"
#include "gdi32/dib/dib_pixels.h"
#include "gdi32/objects/bitmap.h"
#include "gdi32/surface/screen.h"

namespace w95 {
namespace {

// Turns DIB bytes in memory into a new bitmap. Both entry points check their own framing and meet
// in FromBlock, which parses the header, finds where the bits begin and makes sure they all lie
// within the block before MakeBitmap creates anything. A packed DIB has its bits right after the
// colour table, whereas a .BMP file gives their offset.
constexpr WORD kBmpSignature = 0x4D42;  // "BM"

// The order of the table counts too: with white first the DIB is not taken as black and white, and
// gets a bitmap of the screen's depth.
bool IsBlackAndWhite(const DibInfo& dib) {
    return dib.format.bitCount == 1 && dib.format.colors.size() == 2 && dib.format.colors[0] == kBlackPixel &&
           dib.format.colors[1] == kWhitePixel;
}

HBITMAP MakeBitmap(const DibInfo& dib, const BYTE* bits, bool dibSection) {
    HBITMAP handle = nullptr;
    if (dibSection) {
        BITMAPINFO info{};
        // The section is 32-bit and bottom-up whatever the source's depth and row order;
        // WriteScans converts the pixels as it stores them.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), dib.width, dib.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* memory = nullptr;
        handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    } else {
        handle = AddBitmap(dib.width, dib.height, IsBlackAndWhite(dib) ? 1 : static_cast<WORD>(ScreenBitsPerPixel()));
    }
    if (!handle) return nullptr;
    auto* bitmap = FindGdiObjectAs<Bitmap>(handle);
    WriteScans(*bitmap->surface, dib, bits, 0, static_cast<UINT>(dib.height));
    return handle;
}

// The DIB whose header starts `infoOffset` bytes into the block and whose bits start at
// `bitsOffset`, or right after its header and colour table.
HBITMAP FromBlock(const BYTE* block, size_t blockSize, size_t infoOffset, std::optional<size_t> bitsOffset,
                  bool dibSection) {
    auto lock = GdiLock();
    DibInfo dib;
    DWORD error = 0;
    if (!ReadDibInfo(block + infoOffset, blockSize - infoOffset, DIB_RGB_COLORS, nullptr, dib, error)) {
        SetLastError(error);
        return nullptr;
    }
    const size_t bitsAt = bitsOffset ? *bitsOffset : infoOffset + dib.headerBytes;
    // The first test keeps the subtraction from wrapping. In a 1000-byte block with bits at 900,
    // an image of up to 100 bytes passes.
    if (bitsAt > blockSize || blockSize - bitsAt < dib.imageBytes) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return MakeBitmap(dib, block + bitsAt, dibSection);
}

}  // namespace

HBITMAP BitmapFromPackedDib(const void* data, size_t size, bool dibSection) {
    if (!data) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return FromBlock(static_cast<const BYTE*>(data), size, 0, std::nullopt, dibSection);
}

HBITMAP BitmapFromBmpFile(const void* data, size_t size, bool dibSection) {
    const auto* bytes = static_cast<const BYTE*>(data);
    BITMAPFILEHEADER file;
    if (!bytes || size < sizeof file) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Copied rather than cast, so the data needs no particular alignment.
    std::memcpy(&file, bytes, sizeof file);
    if (file.bfType != kBmpSignature || file.bfOffBits < sizeof file || file.bfOffBits > size) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // bfOffBits counts from the start of the file, so it goes with the whole block and needs no
    // adjustment.
    return FromBlock(bytes, size, sizeof file, file.bfOffBits, dibSection);
}

}  // namespace w95
