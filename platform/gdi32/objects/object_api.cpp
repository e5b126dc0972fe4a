// Selecting, describing and deleting objects of any kind.
#include <algorithm>
#include <cstring>

#include "gdi32/dc/device_context.h"
#include "gdi32/objects/bitmap.h"
#include "gdi32/objects/brush.h"
#include "gdi32/objects/font_object.h"
#include "gdi32/objects/palette.h"
#include "gdi32/objects/pen.h"
#include "gdi32/objects/stock_objects.h"

using namespace w95;

namespace {

// Copies a description into the caller's buffer: all of it, or as much as fits.
int Describe(const void* description, int size, int c, LPVOID pv) {
    // With no buffer the answer is the full size, whatever c says, so a caller can ask how much
    // room it needs before fetching.
    if (!pv) return size;
    const int copied = std::min(size, c);
    // This test has to come before the cast to size_t: a negative c would turn into a huge length
    // in memcpy.
    if (copied <= 0) return 0;
    std::memcpy(pv, description, static_cast<size_t>(copied));
    return copied;
}

}  // namespace

extern "C" HGDIOBJ WINAPI GetStockObject(int i) {
    auto lock = GdiLock();
    return StockObject(i);
}

// Both handles are looked up first, but a bad DC is reported before a bad object. The object's
// type then decides the path: regions become the clip region, palettes are refused, and everything
// else goes to the DC's own Select.
extern "C" HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    GdiObject* object = FindGdiObject(h);
    if (!dc) return nullptr;
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A region answers differently from the other objects: the result is the kind of clip region
    // cast to a handle, not a previous object, so it must not be selected back. ERROR is turned
    // into HGDI_ERROR.
    if (object->Type() == OBJ_REGION) {
        int kind = SelectClipRgn(hdc, static_cast<HRGN>(h));
        return kind == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(kind));
    }
    if (object->Type() == OBJ_PAL) {  // palettes go through SelectPalette
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return dc->Select(h);
}

// Answers the handle stored in the DC's current state. A type without a case here, such as
// OBJ_REGION, fails with ERROR_INVALID_PARAMETER.
extern "C" HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return nullptr;
    const DcState& state = dc->State();
    switch (type) {
    case OBJ_PEN: return state.pen;
    case OBJ_BRUSH: return state.brush;
    case OBJ_FONT: return state.font;
    case OBJ_BITMAP: return state.bitmap;
    case OBJ_PAL: return state.palette;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

extern "C" DWORD WINAPI GetObjectType(HGDIOBJ h) {
    auto lock = GdiLock();
    GdiObject* object = FindGdiObject(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return object->Type();
}

extern "C" BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    auto lock = GdiLock();
    GdiObject* object = FindGdiObject(ho);
    // A DC lives in the same table but is not deleted this way; its handle fails just as an
    // unknown one does.
    if (!object || DeviceContext::HasType(object->Type())) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Tested before the selection count, so deleting a stock object reports success even while a
    // DC holds it, and the shared object stays in the table.
    if (object->IsStock()) return TRUE;
    // An object a DC still holds stays as it is.
    if (object->Selections() > 0) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    RemoveGdiObject(ho);
    return TRUE;
}

extern "C" int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
    auto lock = GdiLock();
    GdiObject* object = FindGdiObject(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The type tag picks the static_cast, so a tag must always agree with the object's real class.
    switch (object->Type()) {
    case OBJ_PEN: return Describe(&static_cast<Pen*>(object)->log, sizeof(LOGPEN), c, pv);
    case OBJ_BRUSH: return Describe(&static_cast<Brush*>(object)->log, sizeof(LOGBRUSH), c, pv);
    case OBJ_FONT: return Describe(&static_cast<FontObject*>(object)->log, sizeof(LOGFONTA), c, pv);
    case OBJ_PAL: {
        // A palette is described by its entry count alone, as a WORD: for 20 entries the buffer
        // receives 20 and the result is 2, the bytes copied.
        WORD count = static_cast<WORD>(static_cast<Palette*>(object)->entries.size());
        return Describe(&count, sizeof count, c, pv);
    }
    case OBJ_BITMAP: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // A DIB section describes itself in full when the buffer has room for it.
        if (bitmap->dibSection && (!pv || c >= static_cast<int>(sizeof(DIBSECTION)))) {
            // Works on a copy, so the stored section is not changed when its dsBm part is filled
            // with the bitmap's present description. A buffer too small for a DIBSECTION gets the
            // plain BITMAP below instead.
            DIBSECTION section = *bitmap->dibSection;
            section.dsBm = bitmap->Describe();
            return Describe(&section, sizeof section, c, pv);
        }
        BITMAP info = bitmap->Describe();
        return Describe(&info, sizeof info, c, pv);
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}
