// A file seen through a read-only memory mapping of one window at a time, so that a file
// of any size costs at most a window of memory; released by its destructor.
#pragma once
#include <win32/types.h>

class CReadOnlyView {
public:
    // Bytes one window spans: a multiple of every page size.
    static constexpr DWORD kWindowBytes = 4u << 20;

    CReadOnlyView() = default;
    ~CReadOnlyView();
    CReadOnlyView(const CReadOnlyView&) = delete;
    CReadOnlyView& operator=(const CReadOnlyView&) = delete;

    // 0, COMP_ERROR_OPEN when the file cannot be opened, COMP_ERROR_MAPPING when it
    // cannot be mapped. The file stays open for others to read and write.
    WORD Open(LPCSTR lpszPath);
    DWORD Size() const { return m_dwSize; }

    // The window of the file that starts at `dwOffset` (a multiple of kWindowBytes) and
    // holds `dwLength` bytes, up to kWindowBytes, within the file; the previous window is
    // released. Null when it cannot be mapped.
    const BYTE* Window(DWORD dwOffset, DWORD dwLength);

private:
    void ReleaseWindow();

    HANDLE m_hFile = nullptr;
    HANDLE m_hMapping = nullptr;
    const BYTE* m_pView = nullptr;
    DWORD m_dwSize = 0;
};
