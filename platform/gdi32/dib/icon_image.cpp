// Icon and cursor images.
#include "gdi32/dib/icon_image.h"

#include "gdi32/dib/dib_info.h"
#include "gdi32/dib/dib_pixels.h"
#include "gdi32/objects/bitmap.h"

namespace w95 {
namespace {

// Splits an icon or cursor image into a 32-bit colour bitmap and a monochrome mask. ReadIconImage
// takes the layout from ReadDibInfo, halves the height, derives the mask's layout from the colour
// one and checks that both fit before it adds a bitmap; WriteScans then fills the two.
bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

}  // namespace

bool ReadIconImage(const void* data, size_t size, IconBitmaps& out) {
    auto lock = GdiLock();
    DibInfo colors;
    DWORD error = 0;
    if (!data) return Fail(ERROR_INVALID_DATA);
    if (!ReadDibInfo(data, size, DIB_RGB_COLORS, nullptr, colors, error)) return Fail(error);
    // The header counts the colour rows and the mask rows together; icons are bottom-up.
    if (colors.topDown || colors.height % 2 != 0) return Fail(ERROR_INVALID_PARAMETER);
    // A header height of 64 means 32 colour rows and 32 mask rows, so the image size is worked out
    // again.
    colors.height /= 2;
    colors.imageBytes = colors.rowBytes * static_cast<size_t>(colors.height);
    DibInfo mask = colors;
    mask.format = RowFormat::Default(1);
    // Rows of 1-bit pixels padded to 4 bytes: 32 pixels take 4 bytes, 33 take 8.
    mask.rowBytes = RowBytes(colors.width, 1, 4);
    mask.imageBytes = mask.rowBytes * static_cast<size_t>(colors.height);
    const auto* bytes = static_cast<const BYTE*>(data);
    if (size - colors.headerBytes < colors.imageBytes + mask.imageBytes) return Fail(ERROR_INVALID_DATA);

    HBITMAP color = AddBitmap(colors.width, colors.height, 32);
    HBITMAP monochrome = color ? AddBitmap(colors.width, colors.height, 1) : nullptr;
    if (!monochrome) {
        // The colour bitmap already exists when the mask cannot be made, so it is deleted here;
        // `out` stays untouched.
        if (color) DeleteObject(color);
        return false;
    }
    const UINT rows = static_cast<UINT>(colors.height);
    WriteScans(*FindGdiObjectAs<Bitmap>(color)->surface, colors, bytes + colors.headerBytes, 0, rows);
    WriteScans(*FindGdiObjectAs<Bitmap>(monochrome)->surface, mask, bytes + colors.headerBytes + colors.imageBytes, 0,
               rows);
    out = {color, monochrome, colors.width, colors.height};
    return true;
}

}  // namespace w95
