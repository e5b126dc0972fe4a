// A device context: a surface to draw on, the part of it the DC may touch, and the
// drawing state programs set (objects, colours, modes, origins, the clip region).
//
// Three coordinate spaces meet here. Logical coordinates are what programs pass; device
// coordinates are logical ones moved by the window and viewport origins (MM_TEXT);
// surface coordinates are device ones moved by the DC's device origin, the point of the
// surface where the device's (0,0) lies (a window's client area within its surface).
// The clip region a program selects and the visible region the DC's owner sets are both
// in device coordinates.
#pragma once
#include <optional>
#include <vector>

#include "gdi32/objects/gdi_object.h"
#include "gdi32/regions/region.h"
#include "gdi32/surface/pixel_surface.h"

namespace w95 {

struct DcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;  // memory DCs only
    HGDIOBJ palette = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    POINT brushOrg{0, 0};
    POINT position{0, 0};
    std::optional<Region> clip;
};

class DeviceContext : public GdiObject {
public:
    // A memory DC draws on the bitmap selected into it; a display DC on the screen; a
    // surface DC on a surface its owner keeps alive (a window's).
    enum class Kind { Memory, Display, Surface };

    DeviceContext(Kind kind, PixelSurface* surface, int bitsPixel);
    ~DeviceContext() override;
    static bool HasType(DWORD type) { return type == OBJ_DC || type == OBJ_MEMDC; }

    Kind GetKind() const { return kind_; }
    int BitsPixel() const { return bitsPixel_; }
    PixelSurface* Surface() const { return surface_; }
    DcState& State() { return state_; }
    const DcState& State() const { return state_; }

    // Selects an object into its slot of the current state; answers the handle it
    // replaced, or null (with the last error set) when it cannot be selected.
    HGDIOBJ Select(HGDIOBJ handle);
    int Save();
    bool Restore(int level);

    // The surface and the part of it the DC may draw on: the owner's doing.
    void SetArea(PixelSurface* surface, POINT deviceOrigin, const Region& visible);
    const Region& Visible() const { return visible_; }
    void ClipChanged() { clipValid_ = false; }
    // Where drawing may go, in surface coordinates.
    const std::vector<RECT>& ClipRects();
    // Where drawing may go, in device coordinates (GetClipBox, PtVisible).
    Region DeviceClip() const;

    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    POINT ToSurface(POINT logical) const;
    RECT ToSurface(const RECT& logical) const;
    POINT DeviceOrigin() const { return deviceOrigin_; }

    // A colour as this DC's surface stores it: palette indexes through the selected palette.
    uint32_t PixelOf(COLORREF color) const;
    // A COLORREF as a plain RGB colour.
    COLORREF ResolveColor(COLORREF color) const;

private:
    void Hold(HGDIOBJ handle);
    void Release(HGDIOBJ handle);
    void HoldAll(const DcState& state);
    void ReleaseAll(const DcState& state);
    HGDIOBJ* SlotFor(DWORD type);
    bool SelectBitmap(HGDIOBJ handle);

    Kind kind_;
    PixelSurface* surface_;
    int bitsPixel_;
    POINT deviceOrigin_{0, 0};
    Region visible_;
    DcState state_;
    std::vector<DcState> saved_;
    std::vector<RECT> clipRects_;
    bool clipValid_ = false;
};

}  // namespace w95
