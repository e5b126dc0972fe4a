// Device contexts: selected objects, saved states, coordinates, clipping and colours.
#include "gdi32/dc/device_context.h"

#include "gdi32/objects/bitmap.h"
#include "gdi32/objects/palette.h"
#include "gdi32/objects/stock_objects.h"

namespace w95 {

// For a memory DC the surface argument is ignored in favour of the default bitmap's surface. A DC
// left without a surface keeps an empty-handed visible_ and gets its area from SetArea.
DeviceContext::DeviceContext(Kind kind, PixelSurface* surface, int bitsPixel)
    : GdiObject(kind == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind_(kind), surface_(surface), bitsPixel_(bitsPixel) {
    state_.pen = StockObject(BLACK_PEN);
    state_.brush = StockObject(WHITE_BRUSH);
    state_.font = StockObject(SYSTEM_FONT);
    state_.palette = StockObject(DEFAULT_PALETTE);
    if (kind == Kind::Memory) {
        state_.bitmap = DefaultBitmap();
        surface_ = FindGdiObjectAs<Bitmap>(state_.bitmap)->surface.get();
    }
    if (surface_) visible_ = Region(surface_->Bounds());
    // Comes after every slot is filled, so that each handle released later by Select, Restore or
    // the destructor has a matching hold.
    HoldAll(state_);
}

// Saved states carry holds of their own from Save, so they are released along with the current
// one.
DeviceContext::~DeviceContext() {
    ReleaseAll(state_);
    for (const DcState& saved : saved_) ReleaseAll(saved);
}

// Counts one selection of the object. Handles that find no object, such as the null bitmap slot of
// a DC that is not a memory DC, are skipped. A stock bitmap gets no selectedInto, so it can sit in
// several memory DCs at once.
void DeviceContext::Hold(HGDIOBJ handle) {
    GdiObject* object = FindGdiObject(handle);
    if (!object) return;
    object->AddSelection();
    if (object->Type() == OBJ_BITMAP && !object->IsStock()) static_cast<Bitmap*>(object)->selectedInto = this;
}

void DeviceContext::Release(HGDIOBJ handle) {
    GdiObject* object = FindGdiObject(handle);
    if (!object) return;
    object->RemoveSelection();
    // The bitmap stays tied to this DC while a saved state still counts a selection of it; only
    // the last release lets another DC take it.
    if (object->Type() == OBJ_BITMAP && object->Selections() == 0) static_cast<Bitmap*>(object)->selectedInto = nullptr;
}

void DeviceContext::HoldAll(const DcState& state) {
    for (HGDIOBJ handle : {state.pen, state.brush, state.font, state.bitmap, state.palette}) Hold(handle);
}

void DeviceContext::ReleaseAll(const DcState& state) {
    for (HGDIOBJ handle : {state.pen, state.brush, state.font, state.bitmap, state.palette}) Release(handle);
}

// Answers a pointer into state_, or null for types that have no slot, which Select turns into an
// invalid handle error.
HGDIOBJ* DeviceContext::SlotFor(DWORD type) {
    switch (type) {
    case OBJ_PEN: return &state_.pen;
    case OBJ_BRUSH: return &state_.brush;
    case OBJ_FONT: return &state_.font;
    case OBJ_BITMAP: return &state_.bitmap;
    case OBJ_PAL: return &state_.palette;
    default: return nullptr;
    }
}

// The handle must already be known to be a bitmap, as Select checks through its type; the cast
// result is used unchecked. On failure nothing in the DC has changed.
bool DeviceContext::SelectBitmap(HGDIOBJ handle) {
    auto* bitmap = FindGdiObjectAs<Bitmap>(handle);
    // Only a memory DC holds a bitmap, and a bitmap is in one DC at a time.
    if (kind_ != Kind::Memory || (bitmap->selectedInto && bitmap->selectedInto != this)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    surface_ = bitmap->surface.get();
    deviceOrigin_ = {0, 0};
    visible_ = Region(surface_->Bounds());
    clipValid_ = false;
    return true;
}

HGDIOBJ DeviceContext::Select(HGDIOBJ handle) {
    GdiObject* object = FindGdiObject(handle);
    HGDIOBJ* slot = object ? SlotFor(object->Type()) : nullptr;
    if (!slot) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Must run before the slot is written, so that a refused bitmap leaves both the slot and the
    // selection counts as they were.
    if (object->Type() == OBJ_BITMAP && !SelectBitmap(handle)) return nullptr;
    HGDIOBJ previous = *slot;
    *slot = handle;
    // Holding before releasing matters when the same object is selected again: its count goes 1,
    // 2, 1 and does not pass through 0, which for a bitmap would clear selectedInto.
    Hold(handle);
    Release(previous);
    return previous;
}

// The copy on the stack needs its own holds, since the current state will release its objects as
// they are replaced. The result is the new stack depth, which is also this state's level.
int DeviceContext::Save() {
    saved_.push_back(state_);
    HoldAll(state_);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
    const int count = static_cast<int>(saved_.size());
    // Negative levels count back from the newest save: with three saved, -1 becomes 3 and -3
    // becomes 1. Zero stays 0 and is refused below.
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    ReleaseAll(state_);
    // Drops the states saved after the wanted one. With count 3 and level 2, index 2 is released
    // here and index 1 becomes current.
    for (int i = level; i < count; ++i) ReleaseAll(saved_[i]);
    state_ = std::move(saved_[level - 1]);  // its hold passes to the current state
    saved_.resize(level - 1);
    // Only a memory DC's surface follows from its state. The area of the other kinds belongs to
    // the owner and survives a restore.
    if (kind_ == Kind::Memory) {
        surface_ = FindGdiObjectAs<Bitmap>(state_.bitmap)->surface.get();
        visible_ = Region(surface_->Bounds());
    }
    clipValid_ = false;
    return true;
}

// Leaves state_ alone, so a clip region the program selected goes on applying within the new area.
void DeviceContext::SetArea(PixelSurface* surface, POINT deviceOrigin, const Region& visible) {
    surface_ = surface;
    deviceOrigin_ = deviceOrigin;
    visible_ = visible;
    clipValid_ = false;
}

Region DeviceContext::DeviceClip() const {
    return state_.clip ? Region::Combine(visible_, *state_.clip, RGN_AND) : visible_;
}

// Rebuilds the list only after clipValid_ was cleared, so code that changes state_.clip through
// State() has to call ClipChanged. The returned reference is to the cache itself, whose contents
// change at the next rebuild.
const std::vector<RECT>& DeviceContext::ClipRects() {
    if (!clipValid_) {
        clipRects_.clear();
        if (surface_) {
            Region clip = DeviceClip();
            // Moves the clip from device to surface space before it is cut to the surface's
            // bounds. With device origin (4, 23), a rectangle (0, 0, 100, 50) becomes (4, 23, 104,
            // 73).
            clip.Offset(deviceOrigin_.x, deviceOrigin_.y);
            clipRects_ = Region::Combine(clip, Region(surface_->Bounds()), RGN_AND).Rects();
        }
        clipValid_ = true;
    }
    return clipRects_;
}

// With window origin (10, 10) and viewport origin (100, 50), the logical point (15, 12) lands on
// (105, 52); ToLogical takes it back.
POINT DeviceContext::ToDevice(POINT p) const {
    return {p.x - state_.windowOrg.x + state_.viewportOrg.x, p.y - state_.windowOrg.y + state_.viewportOrg.y};
}

POINT DeviceContext::ToLogical(POINT p) const {
    return {p.x - state_.viewportOrg.x + state_.windowOrg.x, p.y - state_.viewportOrg.y + state_.windowOrg.y};
}

POINT DeviceContext::ToSurface(POINT p) const {
    POINT device = ToDevice(p);
    return {device.x + deviceOrigin_.x, device.y + deviceOrigin_.y};
}

RECT DeviceContext::ToSurface(const RECT& r) const {
    POINT topLeft = ToSurface(POINT{r.left, r.top});
    POINT bottomRight = ToSurface(POINT{r.right, r.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

COLORREF DeviceContext::ResolveColor(COLORREF color) const {
    // A high byte of 1 marks a palette index, as PALETTEINDEX makes it: 0x01000003 picks entry 3.
    // An index past the end falls back to entry 0, and a missing or empty palette gives black.
    if ((color >> 24) == 0x01) {
        const auto* palette = FindGdiObjectAs<Palette>(state_.palette);
        const UINT index = color & 0xFFFF;
        if (!palette || palette->entries.empty()) return RGB(0, 0, 0);
        const PALETTEENTRY& entry = palette->entries[index < palette->entries.size() ? index : 0];
        return RGB(entry.peRed, entry.peGreen, entry.peBlue);
    }
    // Dropping the high byte makes a PALETTERGB colour the same as its plain RGB value.
    return color & 0x00FFFFFF;
}

uint32_t DeviceContext::PixelOf(COLORREF color) const {
    const uint32_t pixel = PixelFromColorRef(ResolveColor(color));
    return surface_ ? surface_->Store(pixel) : pixel;
}

}  // namespace w95
