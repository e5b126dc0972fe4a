// The per-process cache of parsed profile files, and the rule for when their changes
// reach the disk (see profile.h for the whole contract).
//
// Each file a profile function names is parsed once and kept. Before a cached copy is
// used, one stat (its file stamp) tells whether someone replaced or rewrote the file
// since, or changed its attributes; then it is read again. A file whose modification time is
// too recent for the time stamp to tell a second change apart is re-read until it is not.
//
// Writes change the cached copy only, which becomes the pending file; there is at most
// one. It is written to the disk, atomically, when the program flushes it, when a profile
// function is called on another file, when a file function is about to delete, move or
// overwrite it, and when the process forks or exits normally. While a file is pending
// its cached copy wins over what other processes write meanwhile; but a pending file
// that is no longer there (deleted or moved away by any means) stays away: its changes
// are given up, never written back as a new file.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <win32/types.h>

#include "host/file_stamp.h"
#include "kernel32/profile/ini_document.h"

namespace w95::profile {

class ProfileCache {
public:
    static ProfileCache& Instance();

    // Lets `read` look at the file's content under the cache lock, and tells it whether
    // the file is there (or will be, once its pending changes are written). A file that
    // is missing, or that cannot be found or read, looks empty.
    void Read(LPCSTR fileName, const std::function<void(const IniDocument&, bool fileExists)>& read);

    // Checks that the file can be written (its folder exists, it is not read-only), then
    // lets `edit` change the cached copy; `edit` answers whether the text changed, and
    // only then is the file pending. Returns false with the last error set when the file
    // cannot be written; the copy is then left as it was.
    bool Write(LPCSTR fileName, const std::function<bool(IniDocument&)>& edit);

    // Writes the pending changes to the disk. Returns false with the last error set when
    // the named file's changes could not be written; they stay pending.
    bool Flush(LPCSTR fileName);

    // Another file function is about to delete, move or overwrite the host file (or the
    // folder it lies in): changes still pending for it are written first (or given up
    // when they cannot be), so that a move takes them along and nothing is written back
    // later over what it did.
    void WritePendingOf(const std::string& hostPath);

private:
    struct CachedFile {
        std::string hostPath;
        IniDocument document;
        host::FileStamp stamp;  // of the disk file that `document` was read from or written to
        bool loaded = false;
        bool stampTrusted = false;
        DWORD readError = 0;  // the file is there but could not be read
    };

    ProfileCache();
    CachedFile& Entry(const std::string& hostPath);
    CachedFile* Find(const std::string& hostPath);
    // Brings the cached copy up to date with the disk. `placeUnchanged`: the file's folder
    // is known not to have changed since an earlier call looked at the file.
    void Refresh(CachedFile& file, bool placeUnchanged);
    // Why the file cannot be written, or 0.
    DWORD WriteBlocker(const CachedFile& file, bool onWriteProtectedDrive) const;
    // Whether the file the cache last read or wrote is gone from its place.
    bool VanishedSinceSeen(const CachedFile& file) const;
    // Gives up the pending changes; the file is read again at its next use.
    void DropPending();
    // Writes the pending file; false with the error when that fails. A pending file
    // that vanished is not written again: its changes are dropped.
    bool WritePending(DWORD& error);
    // A call on another file comes first: the pending one is written, and if that
    // fails its changes are given up, since nobody is left to report the failure to.
    void TurnTo(const CachedFile* file);

    static void FlushAtExit();
    static void BeforeFork();
    static void AfterForkInParent();
    static void AfterForkInChild();

    std::mutex m_mutex;
    // Key: the host path with its file name upper-cased, so that every spelling of one
    // Windows file name shares one entry.
    std::unordered_map<std::string, std::unique_ptr<CachedFile>> m_files;
    CachedFile* m_pending = nullptr;
    std::string m_fileText;  // the text of the last file written, its memory kept for the next
};

}  // namespace w95::profile
