// FindFirstFileA/FindNextFileA with DOS wildcard rules: a pattern matches a long name or
// its 8.3 alias, and "." and ".." are listed in every folder but a drive's root.
#include <sys/stat.h>

#include <vector>

#include <win32/kernel.h>
#include "kernel32/files/files.h"
#include "kernel32/machine/paths.h"
#include "kernel32/text/text.h"

namespace w95 {
namespace {

// The matches are gathered once, when the search is opened, so a file made or deleted later does
// not change what FindNextFileA hands out.
class FindObject : public KernelObject {
public:
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

// A caller that already has the file's stat passes it as `known` and spares a second look at the
// disk. When stat fails (a link to nothing, a file just deleted) the entry is still returned, with
// its names and zeros elsewhere.
WIN32_FIND_DATAA EntryFor(const std::string& hostPath, const std::string& name, const std::string& shortName,
                          const struct stat* known = nullptr) {
    WIN32_FIND_DATAA data = {};
    struct stat st;
    if (known ? (st = *known, true) : stat(hostPath.c_str(), &st) == 0) {
        data.dwFileAttributes = DosAttributesOf(hostPath, st);
        data.ftLastWriteTime = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        data.ftCreationTime = data.ftLastWriteTime;
        data.ftLastAccessTime = FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
        if (!S_ISDIR(st.st_mode)) {
            // The size is split over two 32-bit fields: 0x100000005 bytes give high 1 and low 5. A
            // folder keeps 0 in both.
            data.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
            data.nFileSizeLow = static_cast<DWORD>(st.st_size & 0xFFFFFFFF);
        }
    }
    CopyToBuffer(name, data.cFileName, sizeof data.cFileName);
    if (shortName != name) CopyToBuffer(shortName, data.cAlternateFileName, sizeof data.cAlternateFileName);
    return data;
}

void AddMatchingEntries(FindObject& find, const std::string& folder, const std::string& hostFolder,
                        const std::string& pattern) {
    // A root such as "C:\" is three characters long, so a longer path is a folder below it.
    if (folder.size() > 3) {
        for (const char* dot : {".", ".."})
            if (MatchesDosPattern(pattern, dot)) find.entries.push_back(EntryFor(hostFolder, dot, dot));
    }
    for (const auto& [name, shortName] : ShortNamesOfFolder(hostFolder)) {
        // One test for both names, so an entry that matches by either or both is listed once.
        if (MatchesDosPattern(pattern, name) || MatchesDosPattern(pattern, shortName))
            find.entries.push_back(EntryFor(hostFolder + "/" + name, name, shortName));
    }
}

}  // namespace
}  // namespace w95

using namespace w95;

extern "C" HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto machine = Machine::Current();
    std::string full;
    DWORD error = 0;
    if (!machine || !machine->Normalize(lpFileName, CurrentDirectory(), full, error, true)) {
        SetLastError(machine ? error : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // The last backslash parts folder and pattern. For "C:\*.TXT" it is at index 2, and three
    // characters are kept so that the folder is "C:\" and not "C:".
    size_t slash = full.rfind('\\');
    std::string folder = full.substr(0, slash == 2 ? 3 : slash);
    std::string pattern = full.substr(slash + 1);
    // Normalize drops a trailing backslash, so the pattern is empty only for a drive's root.
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>();
    if (pattern.find_first_of("*?") == std::string::npos) {
        // A plain name is looked up, not searched for: the folder is not listed.
        ResolvedPath file;
        // A missing last component is no failure here: Resolve succeeds with `exists` false, and
        // the empty list below reports ERROR_FILE_NOT_FOUND.
        if (!machine->Resolve(full, file, error)) {
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        if (file.exists) {
            size_t cut = file.hostPath.rfind('/');
            // Taken from the host path, so the caller gets the spelling on disk and not its own.
            std::string name = file.hostPath.substr(cut + 1);
            find->entries.push_back(
                EntryFor(file.hostPath, name, ShortNameInFolder(file.hostPath.substr(0, cut), name), &file.status));
        }
    } else {
        ResolvedPath folderPath;
        if (!machine->Resolve(folder, folderPath, error) || !folderPath.exists ||
            !(DosAttributesOf(folderPath.hostPath) & FILE_ATTRIBUTE_DIRECTORY)) {
            // Resolve leaves `error` at 0 when only the folder itself is missing; that case and a
            // file in the folder's place become ERROR_PATH_NOT_FOUND, while Resolve's own errors
            // pass through.
            SetLastError(folderPath.exists || error == 0 ? ERROR_PATH_NOT_FOUND : error);
            return INVALID_HANDLE_VALUE;
        }
        AddMatchingEntries(*find, folder, folderPath.hostPath, pattern);
    }
    if (find->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = find->entries[0];
    find->next = 1;
    SetLastError(ERROR_SUCCESS);
    return AddHandle(find);
}

extern "C" BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    auto find = HandleObject<FindObject>(hFindFile);
    if (!find || !lpFindFileData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = find->entries[find->next++];
    return TRUE;
}

extern "C" BOOL WINAPI FindClose(HANDLE hFindFile) {
    // The type is checked first, so that a handle of another kind is refused and stays open.
    if (!HandleObject<FindObject>(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(hFindFile);
}
