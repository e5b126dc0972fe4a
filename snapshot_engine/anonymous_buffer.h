// CAnonymousBuffer: a zero-filled block of anonymous shared memory (a mapping of the
// paging file), as the change-log readers take their buffers.
#pragma once
#include <win32/types.h>

class CAnonymousBuffer {
public:
    CAnonymousBuffer() = default;
    ~CAnonymousBuffer();
    CAnonymousBuffer(const CAnonymousBuffer&) = delete;
    CAnonymousBuffer& operator=(const CAnonymousBuffer&) = delete;

    // Maps dwSize bytes (more than 0); 0 when the mapping cannot be made.
    int Create(DWORD dwSize);
    LPSTR Data() const { return m_pData; }
    DWORD Size() const { return m_dwSize; }

private:
    HANDLE m_hMapping = nullptr;
    LPSTR m_pData = nullptr;
    DWORD m_dwSize = 0;
};
