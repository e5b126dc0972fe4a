// Bitmaps from a module's resources or from .BMP files of the machine; icons and cursors
// through the same LoadImageA.
#include <vector>

#include <win32/kernel.h>
#include <win32/user.h>

#include "gdi32/dib/packed_dib.h"
#include "user32/drawing/icons.h"

namespace {

// A .BMP file larger than this is not a picture a program shows.
constexpr DWORD kLargestBitmapFile = 64u << 20;

// LoadBitmapA and LoadImageA both come here for bitmaps in a module. A failed lookup returns null
// with the error FindResourceA left. On success the packed DIB is handed over with its resource
// size, and dibSection decides which kind of bitmap is made.
HBITMAP BitmapResource(HINSTANCE instance, LPCSTR name, bool dibSection) {
    if (!instance) {  // no OEM bitmaps
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HRSRC resource = FindResourceA(instance, name, MAKEINTRESOURCEA(RT_BITMAP));
    if (!resource) return nullptr;
    const void* data = LockResource(LoadResource(instance, resource));
    return w95::BitmapFromPackedDib(data, SizeofResource(instance, resource), dibSection);
}

// Reads the whole file into memory before decoding it. If the file cannot be opened, CreateFileA's
// error stays for the caller. A size above the limit, a failed read or a short read ends as
// ERROR_INVALID_DATA.
HBITMAP BitmapFile(LPCSTR path, bool dibSection) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    const DWORD size = GetFileSize(file, nullptr);
    std::vector<BYTE> bytes;
    DWORD read = 0;
    bool complete = false;
    if (size != INVALID_FILE_SIZE && size <= kLargestBitmapFile) {
        bytes.resize(size);
        complete = ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
    }
    // The handle is closed on both paths before the error is set, so closing cannot replace the
    // error the caller sees.
    CloseHandle(file);
    if (!complete) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return w95::BitmapFromBmpFile(bytes.data(), bytes.size(), dibSection);
}

}  // namespace

extern "C" HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    return BitmapResource(hInstance, lpBitmapName, false);
}

// With LR_LOADFROMFILE the name is a path and hInst is not used. Each break leads to
// ERROR_NOT_SUPPORTED, which covers icons and cursors from files and unknown types.
extern "C" HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    const bool fromFile = (fuLoad & LR_LOADFROMFILE) != 0;
    switch (type) {
    case IMAGE_BITMAP: {
        const bool dibSection = (fuLoad & LR_CREATEDIBSECTION) != 0;
        return fromFile ? BitmapFile(name, dibSection) : BitmapResource(hInst, name, dibSection);
    }
    case IMAGE_ICON:
        if (fromFile) break;
        // Without a module the icon comes from LoadIconA, so the size and LR_SHARED are not
        // consulted on this path.
        if (!hInst) return LoadIconA(nullptr, name);
        // Without a size, the system's icon size.
        return w95::LoadModuleIcon(hInst, name, cx ? cx : GetSystemMetrics(SM_CXICON),
                                   cy ? cy : GetSystemMetrics(SM_CYICON), (fuLoad & LR_SHARED) != 0);
    case IMAGE_CURSOR:
        if (!fromFile) return LoadCursorA(hInst, name);
        break;
    default: break;
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
}
