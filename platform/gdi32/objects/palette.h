// A logical palette: the colours a program asks for by index.
#pragma once
#include <vector>

#include "gdi32/objects/gdi_object.h"

namespace w95 {

struct Palette : GdiObject {
    explicit Palette(std::vector<PALETTEENTRY> entries) : GdiObject(OBJ_PAL), entries(std::move(entries)) {}
    static bool HasType(DWORD type) { return type == OBJ_PAL; }

    // The entry nearest to a colour.
    UINT NearestIndex(COLORREF color) const;

    std::vector<PALETTEENTRY> entries;
};

}  // namespace w95
