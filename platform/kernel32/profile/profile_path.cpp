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

// A resolution of a full Windows path, with the stamps of the folders it looked in: the
// drive's folder and each folder below it on the way to the file.
struct KnownResolution {
    ProfilePath path;
    std::vector<std::pair<std::string, host::FileStamp>> folders;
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
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_known.find(key);
            if (found != m_known.end() && Unchanged(found->second)) {
                out = found->second.path;
                out.reused = true;
                return true;
            }
        }
        int64_t resolvedAt = host::NowNs();
        ResolvedPath resolved;
        DWORD error = 0;
        if (!machine.Resolve(fullWindowsPath, resolved, error)) {
            SetLastError(error);
            return false;
        }
        out = {resolved.windowsPath, resolved.hostPath, false};
        KnownResolution known;
        known.path = out;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (Record(machine.DriveHostDir(fullWindowsPath[0]), resolvedAt, known)) {
            if (m_known.size() >= kMaxKnown) m_known.clear();
            m_known[key] = std::move(known);
        } else {
            m_known.erase(key);
        }
        return true;
    }

private:
    static constexpr size_t kMaxKnown = 64;

    static bool Unchanged(const KnownResolution& known) {
        for (size_t i = 0; i < known.folders.size(); ++i) {
            host::FileStamp now;
            if (!StampOfFolder(known.folders[i].first, i == 0, now) || !(now == known.folders[i].second)) return false;
        }
        return true;
    }

    // Stamps the folders on the way to the resolved file; false when the resolution
    // cannot be kept: a folder on the way or the file is a link, or a folder changed too
    // recently for its stamp to tell the next change.
    static bool Record(const std::string& driveDir, int64_t resolvedAt, KnownResolution& known) {
        const std::string& hostPath = known.path.hostPath;
        if (hostPath.size() <= driveDir.size() + 1 || hostPath.compare(0, driveDir.size(), driveDir) != 0) return false;
        struct stat file;
        if (lstat(hostPath.c_str(), &file) == 0 && S_ISLNK(file.st_mode)) return false;
        for (size_t end = driveDir.size(); end != std::string::npos; end = hostPath.find('/', end + 1)) {
            std::string folder = hostPath.substr(0, end);
            host::FileStamp stamp;
            if (!StampOfFolder(folder, known.folders.empty(), stamp)) return false;
            if (std::max(stamp.modifiedNs, stamp.changedNs) + host::kCoarseClockNs >= resolvedAt) return false;
            known.folders.emplace_back(std::move(folder), stamp);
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
