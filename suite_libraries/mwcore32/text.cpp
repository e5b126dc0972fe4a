// Text: trimming, taking a buffer line by line, and editing blank-separated lists.
#include <algorithm>
#include <cstring>
#include <string>

#include <win32/kernel.h>

#include "MwCore32.h"
#include "path_text.h"

namespace {

// An entry names the file when it is its name, or a path whose last component is.
bool EntryNamesFile(const std::string& entry, LPCSTR lpszFileName) {
    return lstrcmpiA(entry.c_str(), lpszFileName) == 0 || lstrcmpiA(LastComponent(entry.c_str()), lpszFileName) == 0;
}

}  // namespace

extern "C" LPSTR WINAPI MwTrimChars(LPSTR lpszText, LPCSTR lpszChars) {
    if (!lpszText || !lpszChars || !*lpszChars) return lpszText;
    size_t start = std::strspn(lpszText, lpszChars);
    size_t end = std::strlen(lpszText);
    while (end > start && std::strchr(lpszChars, lpszText[end - 1])) --end;
    std::memmove(lpszText, lpszText + start, end - start);
    lpszText[end - start] = 0;
    return lpszText;
}

extern "C" LPCSTR WINAPI MwGetNextLine(LPCSTR lpszPosition, LPSTR lpszLine, UINT cchLine) {
    if (lpszLine && cchLine > 0) *lpszLine = 0;
    // A line buffer must hold at least one character, or the text would never advance.
    if (!lpszPosition || !*lpszPosition || !lpszLine || cchLine < 2) return nullptr;
    size_t limit = std::min<size_t>(MW_MAX_LINE_LENGTH, cchLine - 1);
    size_t length = 0;
    while (length < limit && lpszPosition[length] && lpszPosition[length] != '\n' &&
           !(lpszPosition[length] == '\r' && lpszPosition[length + 1] == '\n'))
        ++length;
    std::memcpy(lpszLine, lpszPosition, length);
    lpszLine[length] = 0;
    LPCSTR next = lpszPosition + length;
    if (next[0] == '\r' && next[1] == '\n') return next + 2;
    if (next[0] == '\n') return next + 1;
    return next;  // the end of the text, or the rest of an overlong line
}

extern "C" int WINAPI MwRemoveListEntries(LPSTR lpszList, LPCSTR lpszFileName, CHAR chSeparator, CHAR chJoin) {
    if (!lpszList || !lpszFileName || !*lpszFileName) return 0;
    LPCSTR name = LastComponent(lpszFileName);
    std::string kept;
    int removed = 0;
    for (const char* p = lpszList; *p;) {
        if (*p == chSeparator) {
            ++p;
            continue;
        }
        const char* end = std::strchr(p, chSeparator);
        if (!end) end = p + std::strlen(p);
        std::string entry(p, end);
        if (EntryNamesFile(entry, name)) {
            ++removed;
        } else {
            if (!kept.empty()) kept += chJoin;
            kept += entry;
        }
        p = end;
    }
    // The list only ever gets shorter, so it is rewritten in its own buffer.
    std::memcpy(lpszList, kept.c_str(), kept.size() + 1);
    return removed;
}
