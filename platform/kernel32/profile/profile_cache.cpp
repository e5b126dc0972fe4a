#include "kernel32/profile/profile_cache.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <win32/kernel.h>

#include "host/replacement_file.h"
#include "host/whole_file.h"
#include "kernel32/errors/host_errors.h"
#include "kernel32/files/files.h"
#include "kernel32/machine/paths.h"
#include "kernel32/profile/profile_path.h"

namespace w95::profile {
namespace {

std::string CacheKey(const std::string& hostPath) {
    std::string key = hostPath;
    for (size_t i = key.rfind('/') + 1; i < key.size(); ++i)
        if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - 'a' + 'A');
    return key;
}

std::string FolderOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

}  // namespace

ProfileCache& ProfileCache::Instance() {
    // Never destroyed: programs may still call the profile functions from the
    // destructors of their own static objects.
    static ProfileCache* cache = new ProfileCache;
    return *cache;
}

ProfileCache::ProfileCache() {
    std::atexit(FlushAtExit);
    pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
}

void ProfileCache::Read(LPCSTR fileName, const std::function<void(const IniDocument&, bool fileExists)>& read) {
    ProfilePath path;
    if (!ResolveProfilePath(fileName, path)) {
        read(IniDocument(), false);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    CachedFile& file = Entry(path.hostPath);
    TurnTo(&file);
    Refresh(file, path.reused);
    read(file.document, file.stamp.exists || &file == m_pending);
}

bool ProfileCache::Write(LPCSTR fileName, const std::function<bool(IniDocument&)>& edit) {
    ProfilePath path;
    if (!ResolveProfilePath(fileName, path)) return false;
    // Asked before the lock is taken: the machine has locks of its own.
    bool onWriteProtectedDrive = IsWriteProtected(path.windowsPath);
    std::lock_guard<std::mutex> lock(m_mutex);
    CachedFile& file = Entry(path.hostPath);
    TurnTo(&file);
    Refresh(file, path.reused);
    if (&file != m_pending) {
        if (DWORD error = WriteBlocker(file, onWriteProtectedDrive)) {
            SetLastError(error);
            return false;
        }
    }
    if (edit(file.document)) m_pending = &file;
    return true;
}

bool ProfileCache::Flush(LPCSTR fileName) {
    ProfilePath path;
    if (!ResolveProfilePath(fileName, path)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    CachedFile* file = Find(path.hostPath);
    if (!m_pending || m_pending != file) {  // nothing of this file is pending
        TurnTo(file);
        return true;
    }
    DWORD error = 0;
    if (!WritePending(error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

void ProfileCache::WritePendingOf(const std::string& hostPath) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pending) return;
    const std::string& pendingPath = m_pending->hostPath;
    bool inFolder = pendingPath.size() > hostPath.size() && pendingPath.compare(0, hostPath.size(), hostPath) == 0 &&
                    pendingPath[hostPath.size()] == '/';
    if (inFolder || m_pending == Find(hostPath)) TurnTo(nullptr);
}

ProfileCache::CachedFile& ProfileCache::Entry(const std::string& hostPath) {
    std::unique_ptr<CachedFile>& slot = m_files[CacheKey(hostPath)];
    if (!slot) slot = std::make_unique<CachedFile>();
    // The spelling on disk may change when the file is created under another case.
    slot->hostPath = hostPath;
    return *slot;
}

ProfileCache::CachedFile* ProfileCache::Find(const std::string& hostPath) {
    auto found = m_files.find(CacheKey(hostPath));
    return found == m_files.end() ? nullptr : found->second.get();
}

void ProfileCache::Refresh(CachedFile& file, bool placeUnchanged) {
    if (&file == m_pending) {
        // Taking the file away changes its folder.
        if (placeUnchanged || !VanishedSinceSeen(file)) return;
        DropPending();
    }
    host::FileStamp current;
    int error = 0;
    bool seen = host::StampOfPath(file.hostPath, current, error);
    if (seen && file.loaded && file.stampTrusted && current == file.stamp) return;

    int64_t readAt = host::NowNs();
    std::string text;
    host::FileStamp stamp = current;
    file.readError = 0;
    if (seen && !current.exists) {
        file.document = IniDocument();
    } else if (seen && host::ReadWholeFile(file.hostPath, text, stamp, error)) {
        file.document = IniDocument::Parse(text);
    } else {
        file.document = IniDocument();
        file.readError = ErrorFromErrno(error);
    }
    file.stamp = stamp;
    file.stampTrusted = !stamp.exists || stamp.modifiedNs + host::kCoarseClockNs < readAt;
    file.loaded = true;
}

DWORD ProfileCache::WriteBlocker(const CachedFile& file, bool onWriteProtectedDrive) const {
    if (file.readError) return file.readError;  // writing would lose what could not be read
    // Read-only files have no write bits.
    if (file.stamp.exists && (S_ISDIR(file.stamp.mode) || !(file.stamp.mode & (S_IWUSR | S_IWGRP | S_IWOTH))))
        return ERROR_ACCESS_DENIED;
    if (onWriteProtectedDrive) return ERROR_ACCESS_DENIED;
    if (access(FolderOf(file.hostPath).c_str(), W_OK) != 0) return ErrorFromErrno(errno);
    return 0;
}

bool ProfileCache::VanishedSinceSeen(const CachedFile& file) const {
    host::FileStamp now;
    int error = 0;
    return file.stamp.exists && host::StampOfPath(file.hostPath, now, error) && !now.exists;
}

void ProfileCache::DropPending() {
    m_pending->loaded = false;
    m_pending = nullptr;
}

bool ProfileCache::WritePending(DWORD& error) {
    CachedFile& file = *m_pending;
    // A program that deleted the file (through the C library, say) meant it to be gone.
    if (VanishedSinceSeen(file)) {
        DropPending();
        return true;
    }
    host::FileStamp stamp;
    file.document.SerializeTo(m_fileText);
    int hostError = 0;
    if (!host::ReplaceWholeFile(file.hostPath, m_fileText, hostError, &stamp)) {
        // The folder, not the file, is what is missing.
        error = ErrorFromErrno(hostError, {{ENOENT, ERROR_PATH_NOT_FOUND}});
        return false;
    }
    // The file is a new one of our own; only a writer that changes it in place within
    // the same clock tick could go unnoticed.
    file.stamp = stamp;
    file.stampTrusted = true;
    file.readError = 0;
    m_pending = nullptr;
    return true;
}

void ProfileCache::TurnTo(const CachedFile* file) {
    if (!m_pending || m_pending == file) return;
    DWORD error = 0;
    if (!WritePending(error)) DropPending();
}

void ProfileCache::FlushAtExit() {
    ProfileCache& cache = Instance();
    std::lock_guard<std::mutex> lock(cache.m_mutex);
    cache.TurnTo(nullptr);
}

// A program started by this process sees what it wrote; the child itself starts with
// nothing pending, since the changes belong to the parent.
void ProfileCache::BeforeFork() {
    ProfileCache& cache = Instance();
    cache.m_mutex.lock();
    DWORD error = 0;
    if (cache.m_pending) cache.WritePending(error);
}

void ProfileCache::AfterForkInParent() {
    Instance().m_mutex.unlock();
}

void ProfileCache::AfterForkInChild() {
    ProfileCache& cache = Instance();
    if (cache.m_pending) cache.DropPending();
    cache.m_mutex.unlock();
}

}  // namespace w95::profile
