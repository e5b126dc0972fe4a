/*
 * Looks up KERNEL32 routines by walking the module's export table in memory, and wraps the system
 * lock they operate on. The constructor resolves the pointers once; Enter and Leave then do
 * nothing unless the lock was obtained.
 */
#include "win16_lock.h"

#include <win32/pe_image.h>
#include <win32/win32.h>

typedef LPVOID(WINAPI* PFN_GET_WIN16_LOCK)(void);

FARPROC FindExportByOrdinal(HMODULE hModule, WORD wOrdinal) {
    const BYTE* pImage = reinterpret_cast<const BYTE*>(hModule);
    if (!pImage) return nullptr;
    auto pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pImage);
    if (pDos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    auto pNt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(pImage + pDos->e_lfanew);
    if (pNt->Signature != IMAGE_NT_SIGNATURE || pNt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT)
        return nullptr;
    const IMAGE_DATA_DIRECTORY& exportEntry = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (exportEntry.VirtualAddress == 0) return nullptr;
    auto pExports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(pImage + exportEntry.VirtualAddress);
    // The subtraction wraps when the ordinal is below Base, so the next line tests that case too.
    // With Base 1, ordinal 93 gives index 92.
    DWORD dwIndex = static_cast<DWORD>(wOrdinal) - pExports->Base;
    if (wOrdinal < pExports->Base || dwIndex >= pExports->NumberOfFunctions) return nullptr;
    auto pFunctions = reinterpret_cast<const DWORD*>(pImage + pExports->AddressOfFunctions);
    // A zero entry marks an unused ordinal within the range; adding it to the base would yield the
    // image's own address.
    DWORD dwFunction = pFunctions[dwIndex];
    return dwFunction ? reinterpret_cast<FARPROC>(const_cast<BYTE*>(pImage + dwFunction)) : nullptr;
}

CWin16Lock::CWin16Lock() : m_pLock(nullptr), m_pfnEnter(nullptr), m_pfnLeave(nullptr) {
    HMODULE hKernel32 = GetModuleHandleA("KERNEL32.DLL");
    auto pfnGetLock = reinterpret_cast<PFN_GET_WIN16_LOCK>(FindExportByOrdinal(hKernel32, KERNEL32_ORDINAL_WIN16_LOCK));
    m_pfnEnter = reinterpret_cast<PFN_SYSTEM_LOCK>(FindExportByOrdinal(hKernel32, KERNEL32_ORDINAL_ENTER_LOCK));
    m_pfnLeave = reinterpret_cast<PFN_SYSTEM_LOCK>(FindExportByOrdinal(hKernel32, KERNEL32_ORDINAL_LEAVE_LOCK));
    // m_pLock is set only when all three routines were found, so IsAvailable's test of it alone
    // covers both function pointers.
    if (pfnGetLock && m_pfnEnter && m_pfnLeave) m_pLock = pfnGetLock();
}

void CWin16Lock::Enter() {
    if (IsAvailable()) m_pfnEnter(m_pLock);
}

void CWin16Lock::Leave() {
    if (IsAvailable()) m_pfnLeave(m_pLock);
}
