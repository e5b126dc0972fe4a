// Icon objects and DrawIconEx.
#include "user32/drawing/icons.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include <win32/kernel.h>

#include "gdi32/dib/icon_image.h"

namespace {

#pragma pack(push, 1)
// These structures are laid directly over the resource's bytes, so they need the packing: without
// it GroupEntry would be padded from 14 to 16 bytes and each entry after the first would be
// misread.
struct GroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupEntry {
    BYTE width;  // 0 stands for 256
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    // The number of the RT_ICON resource that holds this entry's image.
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupHeader) == 6 && sizeof(GroupEntry) == 14, "icon group layout");

// The address of this object is the HICON that programs hold. DestroyIcon deletes the two bitmaps
// itself before it removes the object.
struct Icon {
    w95::IconBitmaps bitmaps;
    bool shared;
};

// The mutex guards both maps. The first owns the icons; the second finds a shared one again by
// module, resource number and the size asked for, not the size found. Shared icons are not
// removed, so its handles stay valid.
struct IconTable {
    std::mutex mutex;
    std::map<HICON, std::unique_ptr<Icon>> icons;
    std::map<std::tuple<HINSTANCE, ULONG_PTR, int, int>, HICON> shared;
};

// Never destroyed: icons may be drawn while the process ends.
IconTable& Icons() {
    static IconTable* table = new IconTable;
    return *table;
}

int SideOf(BYTE side) {
    return side ? side : 256;
}

// The entry nearest the size asked for, the one with more colours among equals.
const GroupEntry* BestEntry(const GroupEntry* entries, WORD count, int width, int height) {
    const GroupEntry* best = nullptr;
    int bestDistance = 0;
    for (WORD i = 0; i < count; ++i) {
        const GroupEntry& entry = entries[i];
        // Asked for 32 by 32, entries of 16 by 16 and 48 by 48 are both at distance 32, so the
        // higher bit count decides. If that is equal too, the earlier entry stays.
        const int distance = std::abs(SideOf(entry.width) - width) + std::abs(SideOf(entry.height) - height);
        if (!best || distance < bestDistance || (distance == bestDistance && entry.bitCount > best->bitCount)) {
            best = &entry;
            bestDistance = distance;
        }
    }
    return best;
}

// Works in two steps: the group lists the images, and the chosen entry's id leads to the image
// itself. If a lookup fails, FindResourceA's error is kept.
bool ReadIcon(HINSTANCE instance, LPCSTR name, int width, int height, w95::IconBitmaps& bitmaps) {
    HRSRC group = FindResourceA(instance, name, MAKEINTRESOURCEA(RT_GROUP_ICON));
    if (!group) return false;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, group)));
    const DWORD size = SizeofResource(instance, group);
    GroupHeader header{};
    if (!bytes || size < sizeof header) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    std::memcpy(&header, bytes, sizeof header);
    // Type 1 marks icons. A count of at least one means BestEntry returns an entry, and the size
    // check keeps its loop inside the resource: three entries need 6 + 3 * 14 = 48 bytes.
    if (header.type != 1 || header.count == 0 || size < sizeof header + header.count * sizeof(GroupEntry)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    const auto* entries = reinterpret_cast<const GroupEntry*>(bytes + sizeof header);
    const GroupEntry* entry = BestEntry(entries, header.count, width, height);
    HRSRC image = FindResourceA(instance, MAKEINTRESOURCEA(entry->id), MAKEINTRESOURCEA(RT_ICON));
    if (!image) return false;
    return w95::ReadIconImage(LockResource(LoadResource(instance, image)), SizeofResource(instance, image), bitmaps);
}

// Looks the handle up instead of using it as a pointer, so an unknown one gives null. The caller
// must hold the table's mutex for as long as it uses the result.
Icon* FindIcon(IconTable& table, HICON handle) {
    auto found = table.icons.find(handle);
    return found == table.icons.end() ? nullptr : found->second.get();
}

// Draws one of the icon's bitmaps, scaled to the destination.
void Draw(HDC hdc, int x, int y, int width, int height, const w95::IconBitmaps& bitmaps, HBITMAP bitmap, DWORD rop) {
    HDC source = CreateCompatibleDC(hdc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    StretchBlt(hdc, x, y, width, height, source, 0, 0, bitmaps.width, bitmaps.height, rop);
    // The bitmap must leave the DC before the DC goes, since DeleteObject fails on a bitmap that
    // is still selected.
    SelectObject(source, previous);
    DeleteDC(source);
}

}  // namespace

namespace w95 {

// The lock is held from the lookup to the insertion, so two threads asking for the same shared
// icon get one handle and not two copies.
HICON LoadModuleIcon(HINSTANCE instance, LPCSTR name, int width, int height, bool shared) {
    IconTable& table = Icons();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto key = std::make_tuple(instance, reinterpret_cast<ULONG_PTR>(name), width, height);
    // Only numbered resources are looked up and remembered. For a string name the key would hold
    // just its address, which says nothing lasting about the text.
    if (shared && IS_INTRESOURCE(name)) {
        auto found = table.shared.find(key);
        if (found != table.shared.end()) return found->second;
    }
    auto icon = std::make_unique<Icon>();
    // On failure nothing has entered the tables yet, and the unique_ptr frees the unfinished icon.
    if (!ReadIcon(instance, name, width, height, icon->bitmaps)) return nullptr;
    icon->shared = shared;
    // The handle is taken before the move, which leaves icon empty.
    HICON handle = reinterpret_cast<HICON>(icon.get());
    table.icons[handle] = std::move(icon);
    if (shared && IS_INTRESOURCE(name)) table.shared[key] = handle;
    return handle;
}

}  // namespace w95

extern "C" BOOL WINAPI DestroyIcon(HICON hIcon) {
    IconTable& table = Icons();
    std::lock_guard<std::mutex> lock(table.mutex);
    Icon* icon = FindIcon(table, hIcon);
    if (!icon) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    // A shared icon reports success but stays, because the shared map and other holders still use
    // its handle.
    if (icon->shared) return TRUE;
    DeleteObject(icon->bitmaps.color);
    DeleteObject(icon->bitmaps.mask);
    table.icons.erase(hIcon);
    return TRUE;
}

extern "C" BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT,
                                  HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
    IconTable& table = Icons();
    std::lock_guard<std::mutex> lock(table.mutex);
    const Icon* icon = FindIcon(table, hIcon);
    if (!icon) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    const w95::IconBitmaps& bitmaps = icon->bitmaps;
    const bool defaultSize = (diFlags & DI_DEFAULTSIZE) != 0;
    // Each side is settled separately: the caller's value if not zero, then the system size with
    // DI_DEFAULTSIZE, else the image's own size.
    const int width = cxWidth ? cxWidth : defaultSize ? GetSystemMetrics(SM_CXICON) : bitmaps.width;
    const int height = cyWidth ? cyWidth : defaultSize ? GetSystemMetrics(SM_CYICON) : bitmaps.height;
    if (hbrFlickerFreeDraw) {
        RECT area{xLeft, yTop, xLeft + width, yTop + height};
        FillRect(hdc, &area, hbrFlickerFreeDraw);
    }
    // The mask keeps the background where it is white and clears it elsewhere; the colour
    // bits then go in by exclusive or, as the icon's own format means them.
    const COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF background = SetBkColor(hdc, RGB(255, 255, 255));
    // Exclusive or gives the right colours only over pixels the mask has just cleared. An image
    // drawn without its mask is copied as it is.
    const bool both = (diFlags & DI_NORMAL) == DI_NORMAL;
    if (diFlags & DI_MASK) Draw(hdc, xLeft, yTop, width, height, bitmaps, bitmaps.mask, SRCAND);
    if (diFlags & DI_IMAGE) Draw(hdc, xLeft, yTop, width, height, bitmaps, bitmaps.color, both ? SRCINVERT : SRCCOPY);
    SetTextColor(hdc, text);
    SetBkColor(hdc, background);
    return TRUE;
}

extern "C" BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    // Zero sizes with DI_DEFAULTSIZE draw at the system icon size, whatever size the image has.
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
