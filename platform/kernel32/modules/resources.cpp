// Resources come from the module's resource table (see win32/exports.h).
#include <cstring>

#include "kernel32/modules/modules.h"
#include "kernel32/text/text.h"

using namespace w95;

// Returns a pointer into the module's own table, which outlives the local info copy. The first
// match wins, and an entry with null pData ends the table. A null module means the program, by way
// of FindModule.
static const W95_RESOURCE* FindEntry(HMODULE module, WORD type, WORD id) {
    ModuleInfo info;
    if (!FindModule(module, info)) return nullptr;
    for (const W95_RESOURCE* entry = info.resources; entry && entry->pData; ++entry)
        if (entry->wType == type && entry->wId == id) return entry;
    return nullptr;
}

extern "C" HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    if (!IS_INTRESOURCE(lpName) || !IS_INTRESOURCE(lpType)) {
        // The suite names every resource by number.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The resource handle is the address of the table entry, which LoadResource and SizeofResource
    // cast back.
    const W95_RESOURCE* entry = FindEntry(hModule, LOWORD(lpType), LOWORD(lpName));
    if (!entry) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return reinterpret_cast<HRSRC>(const_cast<W95_RESOURCE*>(entry));
}

// The result points straight at the table's data, with no BlockHeader in front, so it must not be
// passed to GlobalSize or GlobalFree.
extern "C" HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(const_cast<void*>(reinterpret_cast<const W95_RESOURCE*>(hResInfo)->pData));
}

extern "C" LPVOID WINAPI LockResource(HGLOBAL hResData) {
    return hResData;
}

extern "C" DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) return 0;
    const auto* entry = reinterpret_cast<const W95_RESOURCE*>(hResInfo);
    // A string entry may leave cbData at 0; its text is then measured up to the terminating zero,
    // so "Open" gives 4.
    return entry->wType == RT_STRING && entry->cbData == 0
               ? static_cast<DWORD>(std::strlen(static_cast<const char*>(entry->pData)))
               : entry->cbData;
}

extern "C" int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Each string is an entry of its own, looked up by its own number.
    const W95_RESOURCE* entry = FindEntry(reinterpret_cast<HMODULE>(hInstance), RT_STRING, static_cast<WORD>(uID));
    if (!entry) {
        // The caller's buffer becomes an empty string even when the lookup fails.
        lpBuffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    CopyToBuffer(static_cast<const char*>(entry->pData), lpBuffer, static_cast<size_t>(cchBufferMax));
    // Measured in the buffer, so the result counts the characters copied, not the length of the
    // resource.
    return static_cast<int>(std::strlen(lpBuffer));
}
