// A whole file seen through a read-only memory mapping, released by its destructor.
#pragma once
#include <win32/types.h>

class CReadOnlyView {
public:
    CReadOnlyView() = default;
    ~CReadOnlyView();
    CReadOnlyView(const CReadOnlyView&) = delete;
    CReadOnlyView& operator=(const CReadOnlyView&) = delete;

    // 0, COMP_ERROR_OPEN when the file cannot be opened, COMP_ERROR_MAPPING when it
    // cannot be mapped. The file stays open for others to read and write.
    WORD Open(LPCSTR lpszPath);
    const BYTE* Data() const { return m_pView; }
    DWORD Size() const { return m_dwSize; }

private:
    HANDLE m_hFile = nullptr;
    HANDLE m_hMapping = nullptr;
    const BYTE* m_pView = nullptr;
    DWORD m_dwSize = 0;
};
