// Pens and brushes.
#include <algorithm>
#include <memory>

#include "gdi32/objects/bitmap.h"
#include "gdi32/objects/brush.h"
#include "gdi32/objects/pen.h"

using namespace w95;

namespace {

// On failure the last error is already set from the surface's own code, so the caller only has to
// pass the null on.
std::unique_ptr<PixelSurface> CopyOf(const PixelSurface& source) {
    DWORD error = 0;
    auto copy = PixelSurface::Create(source.Width(), source.Height(), source.Format(), error);
    if (!copy) {
        SetLastError(error);
        return nullptr;
    }
    // Goes through Row on both sides, so the two surfaces need not lay out their rows alike in
    // memory.
    for (int y = 0; y < source.Height(); ++y) std::copy_n(source.Row(y), source.Width(), copy->Row(y));
    return copy;
}

}  // namespace

extern "C" HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen) {
    auto lock = GdiLock();
    if (!plpen || (plpen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Changes are made to this copy, as the caller's struct is const. A PS_DASH pen of width 3
    // becomes PS_SOLID, while PS_NULL and PS_INSIDEFRAME lie outside the tested range and keep
    // their style at any width.
    LOGPEN log = *plpen;
    // Styled lines exist only one pixel wide; a wider styled pen draws solid.
    if (log.lopnWidth.x > 1 && log.lopnStyle >= PS_DASH && log.lopnStyle <= PS_DASHDOTDOT) log.lopnStyle = PS_SOLID;
    return static_cast<HPEN>(AddGdiObject(std::make_unique<Pen>(log)));
}

extern "C" HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    // A negative width is stored as 0, which Pen::Width treats as one pixel.
    LOGPEN log{static_cast<UINT>(iStyle), {cWidth < 0 ? 0 : cWidth, 0}, color};
    return CreatePenIndirect(&log);
}

extern "C" HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
    auto lock = GdiLock();
    if (!plbrush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (plbrush->lbStyle) {
    case BS_SOLID:
    case BS_NULL: break;
    case BS_HATCHED:
        // lbHatch is unsigned, so this one comparison also catches a negative index passed to
        // CreateHatchBrush, which arrives as a very large number.
        if (plbrush->lbHatch > HS_DIAGCROSS) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        break;
    // For this style lbHatch carries a bitmap handle instead of a hatch index. The callee takes
    // GdiLock again, which works because the mutex is recursive.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
    return static_cast<HBRUSH>(AddGdiObject(std::make_unique<Brush>(*plbrush)));
}

extern "C" HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    LOGBRUSH log{BS_SOLID, color, 0};
    return CreateBrushIndirect(&log);
}

extern "C" HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color) {
    LOGBRUSH log{BS_HATCHED, color, static_cast<ULONG_PTR>(iHatch)};
    return CreateBrushIndirect(&log);
}

extern "C" HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
    auto lock = GdiLock();
    auto* bitmap = LookUpGdiObject<Bitmap>(hbm);
    if (!bitmap) return nullptr;
    // The pixels are copied before the brush is made, so a failed copy leaves nothing in the
    // object table.
    auto pattern = CopyOf(*bitmap->surface);
    if (!pattern) return nullptr;
    // The log keeps the source bitmap's handle only as a description, which GetObjectA hands back.
    // That bitmap may be gone by then; the brush's pixels are in pattern.
    auto brush = std::make_unique<Brush>(LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hbm)});
    brush->pattern = std::move(pattern);
    return static_cast<HBRUSH>(AddGdiObject(std::move(brush)));
}
