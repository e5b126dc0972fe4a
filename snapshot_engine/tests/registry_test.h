// A machine with live hives and a data directory for registry components, and a component
// class that opens the protected helpers to the tests.
#pragma once
#include <string>

#include <win32/win32.h>

#include "component_test.h"
#include "registry_component.h"

namespace qvcomp_test {

constexpr const char* kLiveLog = "C:\\WINDOWS\\Vadidi.Ini";
constexpr const char* kZuravuv = "C:\\WINDOWS\\Zuravuv.Ini";

class TestableRegistryComponent : public CRegistryComponent {
public:
    explicit TestableRegistryComponent(int bStartOfGroup) : CRegistryComponent(kDataDir, bStartOfGroup) {
        SetObjectID(kObjectID);
        SetObjectType(COMP_TYPE_REGISTRY);
    }
    using CSnapshotComponent::IncrementRefCount_I;
    BOOL ExtractBackupFileTo(LPCSTR lpszBackup, LPCSTR lpszDestination) {
        return ExtractBackupFile(lpszBackup, lpszDestination) == COMP_SUCCESS;
    }
    // A change log stored as the component stores one: compressed as text.
    WORD StoreBackupFile(LPCSTR lpszSource, LPCSTR lpszBackup) {
        return CreateBackupFile(lpszSource, lpszBackup, 1, COMP_FILE_TEXT);
    }
};

class RegistryTest : public ComponentTest {
protected:
    void SetUp() override;

    // A file of kObjectID's backup directory in a snapshot directory, as a Windows path.
    static std::string StoredPath(const std::string& location, const std::string& name);
    WORD StoredWord(const std::string& location, const std::string& name, size_t offset) const;
    // A string value of the live registry, or "<missing>".
    static std::string ReadString(HKEY hRoot, const char* lpszSubKey, const char* lpszName);
    static void WriteString(HKEY hRoot, const char* lpszSubKey, const char* lpszName, const std::string& text);
};

}  // namespace qvcomp_test
