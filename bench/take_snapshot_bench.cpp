// Deciding whether a snapshot is due, as plain timed commands (each run is one process,
// so that it can be timed against a plain stat of the same files):
//   take_snapshot_bench prepare ROOT        a machine whose data directory tracks 200
//                                           files, with their first snapshot taken
//   W95_MACHINE=ROOT take_snapshot_bench should-we-take
//       CTakeSnapshot over the 200 unchanged files: loads the track file and the first
//       snapshot's catalogue and asks ShouldWeTakeSnapshot; exits 0 when it says 4202
//   W95_MACHINE=ROOT take_snapshot_bench stat
//       stat() of the same 200 files on the host, the yardstick
#include <sys/stat.h>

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

namespace {

constexpr const char* kDataDir = "C:\\QVDATA\\";
constexpr DWORD kFirstSnapshotID = 1;
constexpr int kTrackedFiles = 200;

std::string TrackedFileName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.INI", index);
    return name;
}

int TrackFiles() {
    CreateDirectoryA("C:\\TRACKED", nullptr);
    CTrackObjectManager tracked(kDataDir);
    if (!tracked.CreateFileA()) return 1;
    for (int i = 1; i <= kTrackedFiles; ++i) {
        std::string path = "C:\\TRACKED\\" + TrackedFileName(i);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        std::string text = "[Settings]\r\nValue=" + std::to_string(i * 7919) + "\r\n";
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
        if (!tracked.CreateNewTrackObject(path.c_str(), nullptr, 0)) return 1;
    }
    return tracked.WriteTrackObjectsToFile() ? 0 : 1;
}

int Prepare(const std::string& root) {
    std::string error;
    if (!w95::CreateMachine(root, {}, error)) {
        std::fprintf(stderr, "prepare: %s\n", error.c_str());
        return 1;
    }
    setenv("W95_MACHINE", root.c_str(), 1);
    CreateDirectoryA("C:\\QVDATA", nullptr);
    CControlObjectManager control(kDataDir);
    if (!control.CreateControlRecords() || TrackFiles()) {
        std::fprintf(stderr, "prepare: the tracked files could not be set up\n");
        return 1;
    }
    CTakeSnapshot taker(kDataDir, nullptr);
    char location[TAKE_LOCATION_CHARS];
    taker.ComposeLocation(kFirstSnapshotID, location);
    CreateDirectoryA((std::string(kDataDir) + location).c_str(), nullptr);
    CSnapshot* first = taker.ShouldWeTakeSnapshot(1) ? taker.JustDoIt(location, kFirstSnapshotID) : nullptr;
    if (!first) {
        std::fprintf(stderr, "prepare: the first snapshot failed with %u\n", taker.GetErrorCode());
        return 1;
    }
    delete first;
    return 0;
}

int ShouldWeTake() {
    CTakeSnapshot taker(kDataDir, nullptr);
    CSnapshot previous(kDataDir);
    char location[TAKE_LOCATION_CHARS];
    taker.ComposeLocation(kFirstSnapshotID, location);
    previous.SetObjectID(kFirstSnapshotID);
    previous.SetLocation(location);
    if (!previous.ReadComponents()) return 1;
    taker.SetSnapShotObject(&previous);
    if (taker.ShouldWeTakeSnapshot(0) || taker.GetErrorCode() != COMP_UNCHANGED) {
        std::fprintf(stderr, "should-we-take: %u, not unchanged\n", taker.GetErrorCode());
        return 1;
    }
    return 0;
}

int StatFiles() {
    const char* root = std::getenv("W95_MACHINE");
    if (!root) return 1;
    int found = 0;
    for (int i = 1; i <= kTrackedFiles; ++i) {
        struct stat info;
        if (stat((std::string(root) + "/C/TRACKED/" + TrackedFileName(i)).c_str(), &info) == 0) ++found;
    }
    return found == kTrackedFiles ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "prepare" && argc == 3) return Prepare(argv[2]);
    if (mode == "should-we-take" && argc == 2) return ShouldWeTake();
    if (mode == "stat" && argc == 2) return StatFiles();
    std::fprintf(stderr, "usage: take_snapshot_bench prepare ROOT | should-we-take | stat\n");
    return 2;
}
