// How fast a restart list is worked off: QVRSTART.DAT with RECORDS records (default
// 100000), each naming the registry component of a snapshot in which the registry did not
// change, so that the list's own bookkeeping is what is timed. Run as a plain command:
//   restart_list_bench [RECORDS]
// It prints the records worked off a second; the time must grow with the records, not
// with their square.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "RestartInfo.h"
#include "SnapComponentFile.h"
#include "SnapshotFile.h"
#include "bench/bench_machine.h"
#include "registry_component.h"
#include "snapshot_manager.h"

namespace {

constexpr const char* kDataDir = "C:\\QVDATA\\";
constexpr DWORD kRegistryID = 1;

// Snapshot 1 with an unchanged registry component: restoring it does nothing.
bool MakeSnapshot() {
    CreateDirectoryA("C:\\QVDATA", nullptr);
    CreateDirectoryA("C:\\QVDATA\\00000001.QVS", nullptr);
    CControlObjectManager control(kDataDir);
    CSnapshotFile list(kDataDir);
    if (!control.CreateControlRecords() || !list.Create(CFileManager::MODE_READWRITE)) return false;
    tagSNAPSHOTINFO info = {};
    info.dwObjectID = 1;
    info.byStartOfGroup = 1;
    lstrcpynA(info.szLocation, "00000001.QVS", sizeof info.szLocation);
    CSnapComponentFile catalogue("C:\\QVDATA\\00000001.QVS");
    tagSNAPCOMPONENTINFO component = {};
    component.byFileExist = 1;
    component.dwObjectID = kRegistryID;
    component.wObjectType = COMP_TYPE_REGISTRY;
    lstrcpynA(component.szFileName, "C:\\WINDOWS", sizeof component.szFileName);
    lstrcpynA(component.szBackupLocation, "00000001.QVS", sizeof component.szBackupLocation);
    component.dwReservedData = REGCOMP_UNCHANGED_BIT;
    return list.Add(&info) && catalogue.Create(CFileManager::MODE_READWRITE) && catalogue.Add(&component);
}

// The records are written in one go: the list's own writer appends one at a time.
bool WriteRestartList(const BenchMachine& machine, DWORD dwRecords) {
    std::vector<tagRESTARTINFO> records(dwRecords, tagRESTARTINFO{0, 1, kRegistryID});
    std::ofstream out(machine.WindowsFile("../QVDATA/QVRSTART.DAT"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(records.data()),
              static_cast<std::streamsize>(records.size() * sizeof(tagRESTARTINFO)));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const DWORD dwRecords = argc > 1 ? static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)) : 100000;
    BenchMachine machine;
    if (!MakeSnapshot() || !WriteRestartList(machine, dwRecords)) {
        std::fprintf(stderr, "restart_list_bench: the data directory cannot be made\n");
        return 1;
    }
    CSnapshotManager manager(kDataDir);
    const auto start = std::chrono::steady_clock::now();
    const int nResult = manager.RestoreSnapshotOnRestart();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!nResult) {
        std::fprintf(stderr, "restart_list_bench: the list was not worked off (%lu)\n",
                     static_cast<unsigned long>(manager.GetErrorCode()));
        return 1;
    }
    std::printf("%lu records worked off in %.2f s: %.0f a second\n", static_cast<unsigned long>(dwRecords), seconds,
                dwRecords / seconds);
    return 0;
}
