// The suite database Mendwell.DB1: a profile file whose sections list entries one a line.
#include <cstring>
#include <string>
#include <vector>

#include <win32/profile.h>

#include "MwCore32.h"

namespace {

// A section larger than this is not a list of file names; it is read no further.
constexpr DWORD kMaxSectionBytes = 1 << 20;

// The section's lines, "NAME" or "NAME=VALUE", each ended by a zero.
std::vector<char> ReadSection(LPCSTR lpszDatabasePath, LPCSTR lpszSection) {
    std::vector<char> lines(4096);
    for (;;) {
        DWORD length =
            GetPrivateProfileSectionA(lpszSection, lines.data(), static_cast<DWORD>(lines.size()), lpszDatabasePath);
        // The profile functions answer size - 2 when the section did not fit.
        if (length + 2 < lines.size() || lines.size() >= kMaxSectionBytes) {
            lines.resize(length + 1);
            lines.back() = 0;
            return lines;
        }
        lines.resize(lines.size() * 2);
    }
}

std::string Trimmed(const char* begin, const char* end) {
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return std::string(begin, end);
}

}  // namespace

extern "C" int WINAPI MwEnumDatabaseSection(LPCSTR lpszDatabasePath, LPCSTR lpszSection, MWDBENTRYPROC lpfnEntry,
                                            LPARAM lParam) {
    if (!lpszDatabasePath || !lpszSection || !lpfnEntry || !MwFileExists(lpszDatabasePath)) return 0;
    std::vector<char> lines = ReadSection(lpszDatabasePath, lpszSection);
    int visited = 0;
    for (const char* line = lines.data(); *line; line += std::strlen(line) + 1) {
        const char* end = line + std::strlen(line);
        const char* equals = std::strchr(line, '=');
        std::string name = Trimmed(line, equals ? equals : end);
        if (name.empty() || name[0] == ';') continue;
        std::string value = equals ? Trimmed(equals + 1, end) : std::string();
        ++visited;
        if (!lpfnEntry(name.c_str(), value.c_str(), lParam)) break;
    }
    return visited;
}
