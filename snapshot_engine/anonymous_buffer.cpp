/*
 * Creates and maps the block, refusing a second Create once it is mapped; the destructor unmaps
 * the view, then closes the mapping. Size stays 0 until both steps succeed.
 */
#include "anonymous_buffer.h"

#include <win32/win32.h>

CAnonymousBuffer::~CAnonymousBuffer() {
    if (m_pData) UnmapViewOfFile(m_pData);
    if (m_hMapping) CloseHandle(m_hMapping);
}

int CAnonymousBuffer::Create(DWORD dwSize) {
    if (m_pData || dwSize == 0) return 0;
    m_hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, dwSize, nullptr);
    if (!m_hMapping) return 0;
    m_pData = static_cast<LPSTR>(MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, dwSize));
    if (!m_pData) return 0;
    m_dwSize = dwSize;
    return 1;
}
