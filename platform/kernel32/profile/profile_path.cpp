#include "kernel32/profile/profile_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <win32/kernel.h>

#include "host/file_stamp.h"
#include "kernel32/machine/machine.h"
#include "kernel32/machine/paths.h"

namespace w95::profile {
namespace {

struct StampedFolder {
    std::string hostDir;
    bool driveFolder;
    host::FileStamp stamp;
};

// A resolution of a full Windows path, with the stamps of the folders that decide it:
// each folder below the drive's on the way to the file (so that none was replaced, by a
// link say), and the drive's folder when the file lies there or the name in it was
// matched under another spelling, which a new entry spelled as asked would take over.
struct KnownResolution {
    ProfilePath path;
    std::vector<StampedFolder> folders;  // none: the resolution is not kept
    int64_t keepAfterNs = 0;             // when not kept: the time to try again
};

// A folder's stamp: the drive's folder is taken as it is, even through a link (as
// resolving does); below it a link is not, so that a stamp never vouches for a place a
// link may lead out of the machine.
bool StampOfFolder(const std::string& hostDir, bool driveFolder, host::FileStamp& stamp) {
    struct stat info;
    if ((driveFolder ? stat(hostDir.c_str(), &info) : lstat(hostDir.c_str(), &info)) != 0 || !S_ISDIR(info.st_mode))
        return false;
    stamp = host::StampOfStat(info);
    return true;
}

class KnownResolutions {
public:
    static KnownResolutions& Instance() {
        // Never destroyed: profile functions may run in destructors of static objects.
        static KnownResolutions* known = new KnownResolutions;
        return *known;
    }

    bool Resolve(const Machine& machine, const std::string& fullWindowsPath, ProfilePath& out) {
        std::string key = machine.Root() + '|' + fullWindowsPath;
        int64_t resolvedAt = host::NowNs();
        bool mayKeep = true;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_known.find(key);
            if (found != m_known.end()) {
                if (!found->second.folders.empty() && Unchanged(found->second)) {
                    out = found->second.path;
                    out.reused = true;
                    return true;
                }
                mayKeep = found->second.keepAfterNs <= resolvedAt;
            }
        }
        ResolvedPath resolved;
        DWORD error = 0;
        if (!machine.Resolve(fullWindowsPath, resolved, error)) {
            SetLastError(error);
            return false;
        }
        out = {resolved.windowsPath, resolved.hostPath, false};
        if (!mayKeep) return true;
        KnownResolution known;
        known.path = out;
        std::lock_guard<std::mutex> lock(m_mutex);
        // A resolution that cannot be kept yet is not tried again for a while: until then
        // each call costs what resolving costs, and no more.
        if (!Record(machine.DriveHostDir(fullWindowsPath[0]), fullWindowsPath, resolvedAt, known)) {
            known.folders.clear();
            known.keepAfterNs = resolvedAt + host::kCoarseClockNs;
        }
        if (m_known.size() >= kMaxKnown) m_known.clear();
        m_known[key] = std::move(known);
        return true;
    }

private:
    static constexpr size_t kMaxKnown = 64;

    static bool Unchanged(const KnownResolution& known) {
        for (const StampedFolder& folder : known.folders) {
            host::FileStamp now;
            if (!StampOfFolder(folder.hostDir, folder.driveFolder, now) || !(now == folder.stamp)) return false;
        }
        return true;
    }

    // Stamps the folders that decide the resolution of `fullWindowsPath`; false when it
    // cannot be kept: a folder on the way or the file is a link, or a folder changed too
    // recently for its stamp to tell the next change.
    static bool Record(const std::string& driveDir, const std::string& fullWindowsPath, int64_t resolvedAt,
                       KnownResolution& known) {
        const std::string& hostPath = known.path.hostPath;
        if (hostPath.size() <= driveDir.size() + 1 || hostPath.compare(0, driveDir.size(), driveDir) != 0) return false;
        struct stat file;
        if (lstat(hostPath.c_str(), &file) == 0 && S_ISLNK(file.st_mode)) return false;
        size_t end = driveDir.size();
        // Resolving keeps a name that is there as asked, so the host path then continues
        // with the name in the Windows path.
        std::string_view asked = std::string_view(fullWindowsPath).substr(3);
        std::string_view found = std::string_view(hostPath).substr(end + 1);
        size_t firstNameEnd = found.find('/');
        bool driveNameAsAsked = firstNameEnd != std::string_view::npos &&
                                asked.substr(0, asked.find('\\')) == found.substr(0, firstNameEnd);
        for (; end != std::string::npos; end = hostPath.find('/', end + 1)) {
            bool driveFolder = end == driveDir.size();
            if (driveFolder && driveNameAsAsked) continue;
            std::string folder = hostPath.substr(0, end);
            host::FileStamp stamp;
            if (!StampOfFolder(folder, driveFolder, stamp)) return false;
            if (std::max(stamp.modifiedNs, stamp.changedNs) + host::kCoarseClockNs >= resolvedAt) return false;
            known.folders.push_back({std::move(folder), driveFolder, stamp});
        }
        return true;
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, KnownResolution> m_known;
};

}  // namespace

bool ResolveProfilePath(LPCSTR fileName, ProfilePath& out) {
    std::string_view name = fileName ? fileName : "WIN.INI";
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string path(name);
    if (name.find_first_of("\\/:") == std::string_view::npos) {
        char windowsDir[MAX_PATH];
        UINT length = GetWindowsDirectoryA(windowsDir, sizeof windowsDir);
        if (length == 0 || length >= sizeof windowsDir) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        path = std::string(windowsDir, length) + "\\" + path;
    }
    auto machine = Machine::Current();
    if (!machine) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string full;
    DWORD error = 0;
    if (!machine->Normalize(path, CurrentDirectory(), full, error)) {
        SetLastError(error);
        return false;
    }
    return KnownResolutions::Instance().Resolve(*machine, full, out);
}

}  // namespace w95::profile
