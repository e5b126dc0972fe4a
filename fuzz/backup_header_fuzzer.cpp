// Backup files (.QVB): whatever a backup holds, comparing with it, restoring it and
// counting its shares stay within it, and a restore that succeeds writes its payload.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "snapshot_component.h"

namespace {

constexpr const char* kDataDirectory = "C:\\QVDATA";
constexpr const char* kLocation = "00000001";
constexpr const char* kBackup = "C:\\QVDATA\\00000001\\00000007.QVB";
constexpr const char* kLiveFile = "C:\\WINDOWS\\FUZZ.TXT";

// A component of no type of its own: the backup handling is the base class's.
class BackupOnlyComponent : public CSnapshotComponent {
public:
    BackupOnlyComponent() : CSnapshotComponent(kDataDirectory, 1) {
        SetObjectID(7);
        SetBackupLocation(kLocation);
        SetFileName(kLiveFile);
        SetFileExist(1);
    }
    int Display(void*, LPCSTR) override { return 0; }
};

bool Exists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string live = input.ConsumeRandomLengthString(64);
    std::vector<BYTE> backup = input.ConsumeRemainingBytes<BYTE>();
    w95::fuzz::WriteMachineFile(kBackup, backup.data(), backup.size());
    w95::fuzz::WriteMachineFile(kLiveFile, reinterpret_cast<const BYTE*>(live.data()), live.size());

    BackupOnlyComponent component;
    component.SetSize(static_cast<DWORD>(live.size()));
    component.CompareContents();
    component.Compare();

    tagCOMP_FILE_HEADER header = {};
    if (backup.size() >= sizeof header) std::memcpy(&header, backup.data(), sizeof header);
    if (component.Restore() && header.wCompressed != 1)
        FUZZ_CHECK(w95::fuzz::ReadMachineFile(kLiveFile).size() == backup.size() - sizeof header);

    component.Delete();
    if (backup.size() >= sizeof header) FUZZ_CHECK(Exists(kBackup) == (header.wRefCount > 1));
    return 0;
}
