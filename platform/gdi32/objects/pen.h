// A pen: how lines and the outlines of shapes are drawn.
#pragma once
#include "gdi32/objects/gdi_object.h"

namespace w95 {

struct Pen : GdiObject {
    explicit Pen(const LOGPEN& log) : GdiObject(OBJ_PEN), log(log) {}
    static bool HasType(DWORD type) { return type == OBJ_PEN; }

    int Style() const { return static_cast<int>(log.lopnStyle & PS_STYLE_MASK); }
    // A width of 0 draws one pixel wide, as 1 does.
    int Width() const { return log.lopnWidth.x > 1 ? log.lopnWidth.x : 1; }

    LOGPEN log;
};

}  // namespace w95
