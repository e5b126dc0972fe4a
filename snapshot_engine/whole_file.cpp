#include "whole_file.h"

#include "MwCore32.h"

int ReadWholeFile(LPCSTR lpszPath, std::string& contents) {
    contents.clear();
    long hFile = MwOpenFile(lpszPath, 0);
    if (!hFile) return 0;
    DWORD dwSize = 0;
    DWORD cbRead = 0;
    int bRead = MwGetOpenFileSize(hFile, &dwSize) == 0;
    if (bRead) {
        // One byte more than the file, so that the text always ends with a NUL.
        contents.assign(static_cast<size_t>(dwSize) + 1, '\0');
        bRead = MwReadWholeFile(hFile, contents.data(), dwSize + 1, &cbRead) == 0;
    }
    MwCloseFile(hFile);
    contents.resize(bRead ? cbRead : 0);
    return bRead;
}
