/*
 * Drives a test machine on which the monitor runs as a program of its own, and reads the results
 * from outside. A test may set the monitor's command line first, then boots and waits for its
 * window, changes the registry and waits for the live log's count to rise. Snapshots come from the
 * history file. A log stored in a snapshot is first extracted to a file, whose path can then be
 * passed to the function that lists a log's records.
 */
#include "monitor_machine.h"

#include <cstdio>
#include <cstring>

#include <win32/win32.h>

#include "SnapshotFile.h"
#include "registry_component.h"
#include "snapshot.h"
#include "testing/wait_for.h"

namespace monitor_test {
namespace {

constexpr const char* kMonitorRunValue = "Qvanem32";
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr WORD kRegistryType = 4;

// A snapshot's registry component, opened to take out the change log it stored.
class StoredRegistryComponent : public CRegistryComponent {
public:
    // Takes over the ID, type and location of the component read from the snapshot, so that
    // extraction finds the stored data of that same component.
    explicit StoredRegistryComponent(const CSnapshotComponent& stored)
        : CRegistryComponent(w95::SuiteMachine::kDataDir, 0) {
        char location[MAX_PATH];
        stored.GetBackupLocation(location, sizeof location);
        SetObjectID(stored.GetObjectID());
        SetObjectType(stored.GetObjectType());
        SetBackupLocation(location);
    }
    using CRegistryComponent::ExtractVadidiIni;
};

// Gives one line per record, such as "CV 2 HKEY_LOCAL_MACHINE\\Software\\A Name". Key records have
// no VN, so theirs ends with the path.
std::string RecordText(const char* log, const char* section) {
    char path[512];
    char name[256];
    GetPrivateProfileStringA(section, "P", "", path, sizeof path, log);
    GetPrivateProfileStringA(section, "VN", "", name, sizeof name, log);
    std::string text = std::string(section) + " " + path;
    return name[0] ? text + " " + name : text;
}

}  // namespace

// A failed assertion leaves this function but not its caller, so the test goes on with the failure
// recorded.
void SetStringValue(const char* keyPath, const char* name, const char* text) {
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, keyPath, &hKey), ERROR_SUCCESS) << keyPath;
    // The length of a REG_SZ value includes the terminator, hence the added one.
    ASSERT_EQ(RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>(std::strlen(text) + 1)),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
}

bool KeyExists(const char* keyPath) {
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
    RegCloseKey(hKey);
    return true;
}

// Call it before the boot, as the Run key is read when the session starts.
void MonitorMachine::SetMonitorCommandLine(const std::string& arguments) {
    std::string commandLine = std::string(kShortProgramDir) + "\\QVANEM32.EXE " + arguments;
    SetStringValue(kRunKey, kMonitorRunValue, commandLine.c_str());
}

void MonitorMachine::BootAndWaitForMonitor() {
    w95::HostCommandResult boot = W95("boot");
    ASSERT_EQ(boot.exitCode, 0) << boot.out << boot.err << Journal();
    ASSERT_TRUE(w95::WaitFor(MonitorWindowExists)) << Journal();
    // There is no waiting here: a snapshot must already be listed by the time the window is found.
    ASSERT_GE(Snapshots().size(), 1u) << Journal();
}

bool MonitorMachine::MonitorWindowExists() {
    return FindWindowA("QVANEMON", "QVANEMON") != nullptr;
}

std::vector<tagSNAPSHOTINFO> MonitorMachine::Snapshots() {
    CSnapshotFile file(kDataDir);
    std::vector<tagSNAPSHOTINFO> records;
    // A history that can't be opened gives an empty list, the same as one without snapshots.
    if (!file.Open(CFileManager::MODE_READ)) return records;
    tagSNAPSHOTINFO info;
    DWORD position = 0;
    for (int ok = file.GetFirst(&info, &position); ok; ok = file.GetNext(&info, &position)) records.push_back(info);
    return records;
}

std::vector<std::string> MonitorMachine::Records(const char* log) {
    std::vector<std::string> records;
    std::vector<char> sections(1 << 16);
    // With a null section the call returns the section names, each ended by a zero and the list by
    // an empty name.
    GetPrivateProfileStringA(nullptr, nullptr, "", sections.data(), static_cast<DWORD>(sections.size()), log);
    for (const char* section = sections.data(); *section; section += std::strlen(section) + 1) {
        // Keeps names of two characters and a space, such as "CK 1". The header "RM" ends where
        // the space would be, and testing the characters in order avoids reading past a shorter
        // name.
        if (section[0] && section[1] && section[2] == ' ') records.push_back(RecordText(log, section));
    }
    return records;
}

bool MonitorMachine::WaitForRecords(size_t count) {
    // A missing log reads as count 0, so the wait can begin before the first record exists.
    return w95::WaitFor([count] { return GetPrivateProfileIntA("RM", "LogCount", 0, kLiveLog) >= count; });
}

std::string MonitorMachine::StoredChangeLog(DWORD id) {
    CSnapshot snapshot(kDataDir);
    char location[16];
    // ID 12 gives "00000012.QVS". Even a ten-digit ID fits, with 15 of the 16 bytes used.
    std::snprintf(location, sizeof location, "%08lu.QVS", static_cast<unsigned long>(id));
    snapshot.SetObjectID(id);
    snapshot.SetLocation(location);
    if (!snapshot.ReadComponents()) return "";
    DWORD position = 0;
    for (CSnapshotComponent* component = snapshot.GetFirst(position); component;
         component = snapshot.GetNext(position)) {
        if (component->GetObjectType() != kRegistryType) continue;
        const char* extracted = "C:\\STORED.INI";
        // Removes the log of an earlier call, so that it can't be taken for this snapshot's. A
        // path returned before now refers to the new content.
        DeleteFileA(extracted);
        // The first registry component decides; an empty result means that it gave no log.
        return StoredRegistryComponent(*component).ExtractVadidiIni(extracted) ? extracted : "";
    }
    return "";
}

}  // namespace monitor_test
