// Deciding whether a snapshot is due, as plain timed commands (each run is one process,
// so that it can be timed against a plain stat of the same files):
//   take_snapshot_bench prepare ROOT        a machine whose data directory tracks 200
//                                           files (TRACKED_FILES), with their first
//                                           snapshot taken; prints the time of each step
//   W95_MACHINE=ROOT take_snapshot_bench should-we-take
//       CTakeSnapshot over the unchanged files: loads the track file and the first
//       snapshot's catalogue and asks ShouldWeTakeSnapshot; exits 0 when it says 4202
//   W95_MACHINE=ROOT take_snapshot_bench stat
//       stat() of the same files on the host, the yardstick
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <win32/win32.h>

#include "bench/tracked_files.h"

namespace {

constexpr DWORD kFirstSnapshotID = 1;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Prepare(const std::string& root) {
    auto start = std::chrono::steady_clock::now();
    if (!bench::PrepareTrackedMachine(root)) {
        std::fprintf(stderr, "prepare: the tracked files could not be set up\n");
        return 1;
    }
    double setUpSeconds = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    CTakeSnapshot taker(bench::kDataDir, nullptr);
    char location[TAKE_LOCATION_CHARS];
    taker.ComposeLocation(kFirstSnapshotID, location);
    CreateDirectoryA((std::string(bench::kDataDir) + location).c_str(), nullptr);
    CSnapshot* first = taker.ShouldWeTakeSnapshot(1) ? taker.JustDoIt(location, kFirstSnapshotID) : nullptr;
    if (!first) {
        std::fprintf(stderr, "prepare: the first snapshot failed with %u\n", taker.GetErrorCode());
        return 1;
    }
    delete first;
    std::printf("prepare: %d files tracked in %.3f s, their first snapshot in %.3f s\n", bench::TrackedFiles(),
                setUpSeconds, SecondsSince(start));
    return 0;
}

int StatFiles() {
    const char* root = std::getenv("W95_MACHINE");
    if (!root) return 1;
    int found = 0;
    for (int i = 1; i <= bench::TrackedFiles(); ++i) {
        struct stat info;
        if (stat((std::string(root) + "/C/TRACKED/" + bench::TrackedFileName(i)).c_str(), &info) == 0) ++found;
    }
    return found == bench::TrackedFiles() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "prepare" && argc == 3) return Prepare(argv[2]);
    if (mode == "should-we-take" && argc == 2) return bench::DecideUnchangedSince(kFirstSnapshotID, mode.c_str());
    if (mode == "stat" && argc == 2) return StatFiles();
    std::fprintf(stderr, "usage: take_snapshot_bench prepare ROOT | should-we-take | stat\n");
    return 2;
}
