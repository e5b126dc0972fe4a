// Moving pixels between DIB scan lines and surfaces.
#pragma once
#include <memory>

#include "gdi32/dc/device_context.h"
#include "gdi32/dib/dib_info.h"

namespace w95 {

// The palette DIB_PAL_COLORS tables refer to: the DC's, or the default one without a DC.
const Palette* PaletteForDib(const DeviceContext* dc);

// Writes `lines` scan lines of `bits` (the first being scan line `start`) into the
// surface; answers how many it wrote.
int WriteScans(PixelSurface& surface, const DibInfo& dib, const BYTE* bits, UINT start, UINT lines);
// Reads scan lines of the surface into bits of the DIB's format.
int ReadScans(const PixelSurface& surface, const DibInfo& dib, BYTE* bits, UINT start, UINT lines);
// The whole DIB as a surface of `format`; null when memory runs out.
std::unique_ptr<PixelSurface> DecodeDib(const DibInfo& dib, const BYTE* bits, SurfaceFormat format);

}  // namespace w95
