// A machine with a data directory for snapshot components, and a component class that
// opens the protected helpers to the tests.
#pragma once
#include <ctime>
#include <string>

#include "binary_component.h"
#include "ini_component.h"
#include "testing/test_machine.h"

namespace qvcomp_test {

constexpr const char* kDataDir = "C:\\QVDATA\\";
constexpr const char* kLiveFile = "C:\\WINDOWS\\TRACKED.INI";
constexpr DWORD kObjectID = 7;

// 1998-03-15 12:00:00 and 1998-03-16 09:30:00, UTC: DOS date 0x246F, time 0x6000, and the next.
constexpr std::time_t kNoon = 889963200;
constexpr std::time_t kNextMorning = 890040600;
constexpr WORD kNoonDosDate = 0x246F;
constexpr WORD kNoonDosTime = 0x6000;

class TestableComponent : public CIniComponent {
public:
    explicit TestableComponent(LPCSTR lpszDataDirectory = kDataDir) : CIniComponent(lpszDataDirectory, 0) {}
    using CSnapshotComponent::CompareContents32;
    using CSnapshotComponent::ConstructBackupFileName;
    using CSnapshotComponent::GetTempFileNameA;
    UINT FileType() const { return m_uFileType; }
};

class ComponentTest : public w95::TestMachine {
protected:
    void SetUp() override;

    // Creates the snapshot directory "000000NN.QVS" of the data directory; returns its name.
    std::string MakeSnapshotDir(int snapshot) const;
    // The live file with the given contents, last written at `modified`.
    void WriteLiveFile(const std::string& contents, std::time_t modified = kNoon) const;
    // The backup file of kObjectID in a snapshot directory, as a Windows path.
    static std::string BackupPath(const std::string& location);
    // Reference count at offset 12 and compressed flag at 14 of a backup file.
    WORD BackupRefCount(const std::string& location) const;
    WORD BackupCompressed(const std::string& location) const;
    // A component of kObjectID for the live file, backed up as if captured.
    void Prepare(CSnapshotComponent& component) const;
};

}  // namespace qvcomp_test
