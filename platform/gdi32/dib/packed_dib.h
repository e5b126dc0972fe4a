// Bitmaps from DIBs held in memory: a resource's packed DIB (header, colour table and
// bits in one block) or a .BMP file's bytes. Every size is checked against the block, so
// a damaged or truncated bitmap fails instead of being read past its end.
#pragma once
#include <cstddef>

#include <win32/gdi.h>

namespace w95 {

// A bitmap of the display's depth (monochrome for a black-and-white DIB), or with
// `dibSection` a 32-bit DIB section; null with the last error set when the DIB is damaged
// (ERROR_INVALID_DATA, ERROR_INVALID_PARAMETER) or too large (ERROR_NOT_ENOUGH_MEMORY).
HBITMAP BitmapFromPackedDib(const void* data, size_t size, bool dibSection);
HBITMAP BitmapFromBmpFile(const void* data, size_t size, bool dibSection);

}  // namespace w95
