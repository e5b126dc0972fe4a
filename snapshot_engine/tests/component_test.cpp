/*
 * Builds the disk contents and components that the snapshot tests start from. SetUp adds the data
 * directory to the base machine, snapshot folders go inside it, and the live file gets fixed
 * contents and a fixed time. Prepare reads that file's presence into the component, so tests that
 * back up write the file first.
 */
#include "component_test.h"

#include <cstdio>

#include <win32/win32.h>

namespace qvcomp_test {

void ComponentTest::SetUp() {
    TestMachine::SetUp();
    ASSERT_TRUE(CreateDirectoryA("C:\\QVDATA", nullptr));
}

std::string ComponentTest::MakeSnapshotDir(int snapshot) const {
    char name[16];
    std::snprintf(name, sizeof name, "%08d.QVS", snapshot);
    EXPECT_TRUE(CreateDirectoryA((std::string(kDataDir) + name).c_str(), nullptr));
    return name;
}

void ComponentTest::WriteLiveFile(const std::string& contents, std::time_t modified) const {
    WriteHostFile(kLiveFile, contents);
    SetHostFileTime(kLiveFile, modified);
}

std::string ComponentTest::BackupPath(const std::string& location) {
    return std::string(kDataDir) + location + "\\00000007.QVB";
}

static WORD WordAt(const std::string& bytes, size_t offset) {
    // Too few bytes give 0xFFFF instead of a read past the end. Otherwise the low byte comes
    // first: 02 00 is 2.
    if (bytes.size() < offset + 2) return 0xFFFF;
    return static_cast<WORD>(static_cast<BYTE>(bytes[offset]) | static_cast<BYTE>(bytes[offset + 1]) << 8);
}

WORD ComponentTest::BackupRefCount(const std::string& location) const {
    return WordAt(ReadHostFile(BackupPath(location)), 12);
}

WORD ComponentTest::BackupCompressed(const std::string& location) const {
    return WordAt(ReadHostFile(BackupPath(location)), 14);
}

void ComponentTest::Prepare(CSnapshotComponent& component) const {
    component.SetObjectID(kObjectID);
    component.SetObjectType(COMP_TYPE_INI);
    component.SetFileName(kLiveFile);
    component.IsCurrentFileExist();
}

}  // namespace qvcomp_test
