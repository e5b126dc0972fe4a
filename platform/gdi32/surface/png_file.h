// Pictures of surfaces as PNG files on the host, for screenshots and for looking at what
// was drawn.
#pragma once
#include <string>

#include <win32/gdi.h>

#include "gdi32/surface/pixel_surface.h"

namespace w95 {

// Writes the surface as an opaque RGB picture; false with `error` set when the file cannot
// be written.
bool WriteSurfacePng(const PixelSurface& surface, const std::string& hostPath, DWORD& error);
// The same for a bitmap's pixels.
bool WriteBitmapPng(HBITMAP bitmap, const std::string& hostPath, DWORD& error);

}  // namespace w95
