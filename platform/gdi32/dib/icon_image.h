// The image of an icon or cursor resource: a DIB header of twice the image's height, its
// colour table, the colour bits, then a 1-bit mask of the same size (white where the
// picture is transparent). Every size is checked against the resource's.
#pragma once
#include <cstddef>

#include <win32/gdi.h>

namespace w95 {

struct IconBitmaps {
    HBITMAP color = nullptr;  // 32 bits
    HBITMAP mask = nullptr;   // monochrome
    int width = 0;
    int height = 0;
};

// The two bitmaps of an icon image; false with the last error set for a damaged or
// truncated image.
bool ReadIconImage(const void* data, size_t size, IconBitmaps& out);

}  // namespace w95
