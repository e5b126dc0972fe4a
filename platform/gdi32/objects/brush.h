// A brush: how areas are filled. A pattern brush keeps its own copy of the bitmap it was
// made from, which may then be deleted.
#pragma once
#include <memory>

#include "gdi32/objects/gdi_object.h"
#include "gdi32/surface/pixel_surface.h"

namespace w95 {

struct Brush : GdiObject {
    explicit Brush(const LOGBRUSH& log) : GdiObject(OBJ_BRUSH), log(log) {}
    static bool HasType(DWORD type) { return type == OBJ_BRUSH; }

    LOGBRUSH log;
    std::unique_ptr<PixelSurface> pattern;  // BS_PATTERN only
};

}  // namespace w95
