// Scaling pixels by the nearest source pixel, as StretchBlt and StretchDIBits do.
#pragma once
#include <memory>

#include "gdi32/surface/pixel_surface.h"

namespace w95 {

struct StretchSpec {
    RECT from;     // source rectangle, surface coordinates of the source
    RECT to;       // destination rectangle it is scaled to
    RECT part;     // the part of `to` wanted
    bool mirrorX;  // left and right swapped on the way
    bool mirrorY;
};

// The pixels of `part`, as a surface of its size in the source's format; null when memory
// runs out. Source pixels outside the source repeat its edge.
std::unique_ptr<PixelSurface> Stretch(const PixelSurface& source, const StretchSpec& spec);

}  // namespace w95
