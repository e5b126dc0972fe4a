/*
 * Loads the engine library and makes short, self-contained calls into it. The constructor,
 * CheckEngine and TakeSnapshot share one error code: once it is nonzero, both calls return it at
 * once, so the three function pointers are used only when all were found. The destructor frees the
 * library, so a pointer from FindEntryPoint must not outlive the loader.
 */
#include "monitor_loader.h"

#include <cstring>

#include <win32/win32.h>

#include "monitor_errors.h"

#define ENGINE_LIBRARY "QVXDLL32.DLL"

CMonitorLoader::CMonitorLoader(LPCSTR lpszProgramDir)
    : m_dwErrorCode(MONITOR_NO_LIBRARY),
      m_hLibrary(nullptr),
      m_pfnOpenQuivane(nullptr),
      m_pfnTakeSnapshot(nullptr),
      m_pfnCloseQuivane(nullptr),
      m_szErrorText() {
    char szLibrary[MAX_PATH];
    // The name takes 13 bytes with its terminator, so with a MAX_PATH of 260 a directory of up to
    // 247 characters fits; a longer one leaves MONITOR_NO_LIBRARY.
    if (std::strlen(lpszProgramDir) + sizeof ENGINE_LIBRARY > sizeof szLibrary) return;
    wsprintfA(szLibrary, "%s%s", lpszProgramDir, ENGINE_LIBRARY);
    m_hLibrary = LoadLibraryA(szLibrary);
    if (!m_hLibrary) return;
    m_pfnOpenQuivane = reinterpret_cast<PFN_OPENQUIVANE>(GetProcAddress(m_hLibrary, "OpenQuivane"));
    m_pfnTakeSnapshot = reinterpret_cast<PFN_TAKESNAPSHOT>(GetProcAddress(m_hLibrary, "TakeSnapshot"));
    m_pfnCloseQuivane = reinterpret_cast<PFN_CLOSEQUIVANE>(GetProcAddress(m_hLibrary, "CloseQuivane"));
    m_dwErrorCode = m_pfnOpenQuivane && m_pfnTakeSnapshot && m_pfnCloseQuivane ? 0 : MONITOR_NO_ENTRY_POINT;
}

CMonitorLoader::~CMonitorLoader() {
    if (m_hLibrary) FreeLibrary(m_hLibrary);
}

DWORD CMonitorLoader::CheckEngine() {
    if (m_dwErrorCode) return m_dwErrorCode;
    HQUIVANE hQuivane = nullptr;
    m_dwErrorCode = m_pfnOpenQuivane(&hQuivane);
    if (m_dwErrorCode == QUIVANE_OK) m_pfnCloseQuivane(hQuivane);
    return m_dwErrorCode;
}

DWORD CMonitorLoader::TakeSnapshot() {
    if (m_dwErrorCode) return m_dwErrorCode;
    HQUIVANE hQuivane = nullptr;
    m_dwErrorCode = m_pfnOpenQuivane(&hQuivane);
    if (m_dwErrorCode != QUIVANE_OK) return m_dwErrorCode;
    m_dwErrorCode = m_pfnTakeSnapshot(hQuivane, 0);
    // A library without the words leaves the number alone to show.
    auto pfnErrorText = reinterpret_cast<PFN_GETQUIVANEERRORTEXT>(FindEntryPoint("GetQuivaneErrorText"));
    // The text is asked for before the close because the call needs the open engine handle.
    if (m_dwErrorCode && pfnErrorText) pfnErrorText(hQuivane, m_szErrorText, sizeof m_szErrorText);
    m_pfnCloseQuivane(hQuivane);
    return m_dwErrorCode;
}

// The error code is not consulted, so an export can be found even after an engine call has failed.
FARPROC CMonitorLoader::FindEntryPoint(LPCSTR lpszName) const {
    return m_hLibrary ? GetProcAddress(m_hLibrary, lpszName) : nullptr;
}
