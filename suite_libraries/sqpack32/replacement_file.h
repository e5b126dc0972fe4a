// A destination file written beside its final name and put in place only when complete.
#pragma once
#include <win32/types.h>

class ReplacementFile {
public:
    // Creates "NAME.$SQ" beside lpszDestination.
    explicit ReplacementFile(LPCSTR lpszDestination);
    // Deletes the temporary file unless Commit put it in place.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    bool Write(LPCVOID lpData, DWORD dwBytes);
    bool WriteAtStart(LPCVOID lpData, DWORD dwBytes);
    // Replaces the destination by the written file; a destination that existed keeps
    // its hidden and system attributes, as a file overwritten in place would.
    bool Commit();

private:
    void CloseFile();

    CHAR m_szDestination[MAX_PATH];
    CHAR m_szTemporary[MAX_PATH];
    HANDLE m_hFile;
};
