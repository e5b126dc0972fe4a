// What the snapshot manager adds to the engine when nothing changed, as plain timed
// commands (each run is one process):
//   manager_bench prepare ROOT     a machine tracking 200 files with 100 snapshots taken
//                                  through the manager (one file changed before each)
//   W95_MACHINE=ROOT manager_bench take      CSnapshotManager::TakeSnapshot: re-reads the
//                                  100 records, decides, and must add none
//   W95_MACHINE=ROOT manager_bench decide    the engine's decision alone, against the
//                                  newest snapshot
//   W95_MACHINE=ROOT manager_bench reread    the manager's re-read of QVSNAPS.DAT alone
#include <cstdio>
#include <string>

#include <win32/win32.h>

#include "SnapshotFile.h"
#include "bench/tracked_files.h"
#include "snapshot_manager.h"

namespace {

constexpr DWORD kSnapshots = 100;

DWORD RecordCount() {
    CSnapshotFile file(bench::kDataDir);
    return file.Open(CFileManager::MODE_READ) ? file.GetTotalRecords() : 0;
}

int Prepare(const std::string& root) {
    if (!bench::PrepareTrackedMachine(root)) return 1;
    CSnapshotManager manager(bench::kDataDir);
    if (!manager.CreateFileA() || !manager.SetNoofSnapshotsToConfigure(kSnapshots)) return 1;
    for (DWORD id = 1; id <= kSnapshots; ++id) {
        if (id > 1 && !bench::WriteTrackedFile(static_cast<int>(id), "changed " + std::to_string(id))) return 1;
        if (!manager.TakeSnapshot(0) || RecordCount() != id) {
            std::fprintf(stderr, "prepare: snapshot %lu failed with %lu\n", static_cast<unsigned long>(id),
                         static_cast<unsigned long>(manager.GetErrorCode()));
            return 1;
        }
        std::fprintf(stderr, "\rprepare: %lu of %lu snapshots", static_cast<unsigned long>(id),
                     static_cast<unsigned long>(kSnapshots));
    }
    std::fprintf(stderr, "\n");
    return 0;
}

int Take() {
    CSnapshotManager manager(bench::kDataDir);
    if (!manager.TakeSnapshot(0) || RecordCount() != kSnapshots) {
        std::fprintf(stderr, "take: a snapshot was added or failed (%lu)\n",
                     static_cast<unsigned long>(manager.GetErrorCode()));
        return 1;
    }
    return 0;
}

int Decide() {
    return bench::DecideUnchangedSince(kSnapshots, "decide");
}

int Reread() {
    CSnapshotManager manager(bench::kDataDir);
    return manager.ReadSnapshotObjects() && manager.GetRealSnapshotCount() == static_cast<int>(kSnapshots) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "prepare" && argc == 3) return Prepare(argv[2]);
    if (mode == "take" && argc == 2) return Take();
    if (mode == "decide" && argc == 2) return Decide();
    if (mode == "reread" && argc == 2) return Reread();
    std::fprintf(stderr, "usage: manager_bench prepare ROOT | take | decide | reread\n");
    return 2;
}
