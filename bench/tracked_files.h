// The data directory of the snapshot benchmarks: C:\QVDATA\ with its control records,
// tracking small INI files in C:\TRACKED of a new machine: 200, or as many as
// TRACKED_FILES says (20, 200 and 2,000 show how the costs grow).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "component_errors.h"
#include "snapshot.h"
#include "take_snapshot.h"
#include "tools/w95/machine_builder.h"
#include "track_object_manager.h"

namespace bench {

inline constexpr const char* kDataDir = "C:\\QVDATA\\";
inline int TrackedFiles() {
    const char* count = std::getenv("TRACKED_FILES");
    return count && std::atoi(count) > 0 ? std::atoi(count) : 200;
}

inline std::string TrackedFileName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.INI", index);
    return name;
}

inline std::string TrackedFilePath(int index) {
    return "C:\\TRACKED\\" + TrackedFileName(index);
}

inline bool WriteTrackedFile(int index, const std::string& value) {
    HANDLE file = CreateFileA(TrackedFilePath(index).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string text = "[Settings]\r\nValue=" + value + "\r\n";
    DWORD written = 0;
    bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(file);
    return ok;
}

// Makes the machine at `root`, enters it (W95_MACHINE) and sets up the data directory.
inline bool PrepareTrackedMachine(const std::string& root) {
    std::string error;
    if (!w95::CreateMachine(root, {}, error)) {
        std::fprintf(stderr, "prepare: %s\n", error.c_str());
        return false;
    }
    setenv("W95_MACHINE", root.c_str(), 1);
    CreateDirectoryA("C:\\QVDATA", nullptr);
    CreateDirectoryA("C:\\TRACKED", nullptr);
    CControlObjectManager control(kDataDir);
    CTrackObjectManager tracked(kDataDir);
    if (!control.CreateControlRecords() || !tracked.CreateFileA()) return false;
    for (int i = 1; i <= TrackedFiles(); ++i)
        if (!WriteTrackedFile(i, std::to_string(i * 7919)) ||
            !tracked.CreateNewTrackObject(TrackedFilePath(i).c_str(), nullptr, 0))
            return false;
    return tracked.WriteTrackObjectsToFile() != 0;
}

// The engine's decision against snapshot `id` over the unchanged files: 0 when it says
// that no snapshot is due, as it must.
inline int DecideUnchangedSince(DWORD id, const char* mode) {
    CTakeSnapshot taker(kDataDir, nullptr);
    CSnapshot reference(kDataDir);
    char location[TAKE_LOCATION_CHARS];
    taker.ComposeLocation(id, location);
    reference.SetObjectID(id);
    reference.SetLocation(location);
    if (!reference.ReadComponents()) return 1;
    taker.SetSnapShotObject(&reference);
    if (taker.ShouldWeTakeSnapshot(0) || taker.GetErrorCode() != COMP_UNCHANGED) {
        std::fprintf(stderr, "%s: %u, not unchanged\n", mode, taker.GetErrorCode());
        return 1;
    }
    return 0;
}

}  // namespace bench
