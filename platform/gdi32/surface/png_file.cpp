// PNG pictures through libpng.
#include "gdi32/surface/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "gdi32/objects/bitmap.h"

namespace w95 {
namespace {

// Writes a surface as a PNG of 8 bits a channel. WriteBitmapPng finds the bitmap behind a handle
// and passes its surface to WriteSurfacePng, which opens the file, unpacks the pixels into
// three-byte groups and gives the row pointers to WriteRows, where libpng does the encoding.
// FileCloser closes an opened file on each way out.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// libpng reports errors by a long jump; this keeps every object the jump skips trivial.
bool WriteRows(FILE* file, const PixelSurface& surface, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in a libpng call below returns here with a nonzero setjmp result; a null info skips
    // setjmp and shares the cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(rows.size()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteSurfacePng(const PixelSurface& surface, const std::string& hostPath, DWORD& error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(hostPath.c_str(), "wb"));
    if (!file) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    const size_t width = static_cast<size_t>(surface.Width());
    std::vector<png_byte> bytes(width * 3 * static_cast<size_t>(surface.Height()));
    std::vector<png_bytep> rows;
    for (int y = 0; y < surface.Height(); ++y) {
        // The row pointers stay valid because bytes has its full size from the start.
        png_bytep row = bytes.data() + static_cast<size_t>(y) * width * 3;
        const uint32_t* pixels = surface.Row(y);
        for (size_t x = 0; x < width; ++x) {
            // The casts keep the low byte, so 0x112233 becomes 0x11, 0x22, 0x33: red, green, blue.
            row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
        }
        rows.push_back(row);
    }
    // Flushing brings out write errors still waiting in the stdio buffer, since FileCloser drops
    // fclose's result.
    if (!WriteRows(file.get(), surface, rows) || std::fflush(file.get()) != 0) {
        error = ERROR_WRITE_FAULT;
        return false;
    }
    return true;
}

bool WriteBitmapPng(HBITMAP bitmap, const std::string& hostPath, DWORD& error) {
    // Held until return, so the lookup and the reading through the bare pointer share one lock.
    auto lock = GdiLock();
    const auto* object = FindGdiObjectAs<Bitmap>(bitmap);
    if (!object) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    return WriteSurfacePng(*object->surface, hostPath, error);
}

}  // namespace w95
