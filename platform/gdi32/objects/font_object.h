// A logical font: what a program asked for. The face it maps to is found when it draws.
#pragma once
#include "gdi32/objects/gdi_object.h"

namespace w95 {

struct FontObject : GdiObject {
    explicit FontObject(const LOGFONTA& log) : GdiObject(OBJ_FONT), log(log) {}
    static bool HasType(DWORD type) { return type == OBJ_FONT; }

    LOGFONTA log;
};

}  // namespace w95
