// A region handle's object.
#pragma once
#include "gdi32/objects/gdi_object.h"
#include "gdi32/regions/region.h"

namespace w95 {

// Keeps a Region by value, moved in at construction, under the OBJ_REGION tag that HasType alone
// accepts.
struct RegionObject : GdiObject {
    explicit RegionObject(Region region) : GdiObject(OBJ_REGION), region(std::move(region)) {}
    static bool HasType(DWORD type) { return type == OBJ_REGION; }

    Region region;
};

}  // namespace w95
