/*
 * Gives registry tests a fixture with live values to work on, and helpers that look at the live
 * side and the stored side of a backup. SetUp fills two hives through WriteString, and StoredWord
 * finds its file through StoredPath. A read that fails yields a marker value and raises no
 * assertion.
 */
#include "registry_test.h"

namespace qvcomp_test {

void RegistryTest::SetUp() {
    ComponentTest::SetUp();
    // Both hives exist once something was written into each.
    WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halcyra Inc", "Version", "1");
    WriteString(HKEY_USERS, ".DEFAULT\\Control Panel", "Beep", "Yes");
}

std::string RegistryTest::StoredPath(const std::string& location, const std::string& name) {
    return std::string(kDataDir) + location + "\\00000007.QVB\\" + name;
}

WORD RegistryTest::StoredWord(const std::string& location, const std::string& name, size_t offset) const {
    std::string bytes = ReadHostFile(StoredPath(location, name));
    // A file too short for the word gives 0xFFFF, the same as a stored 0xFFFF would.
    if (bytes.size() < offset + 2) return 0xFFFF;
    // Low byte first: 34 12 reads as 0x1234. The BYTE casts stop a char of 0x80 or above from
    // sign-extending over the high byte.
    return static_cast<WORD>(static_cast<BYTE>(bytes[offset]) | static_cast<BYTE>(bytes[offset + 1]) << 8);
}

std::string RegistryTest::ReadString(HKEY hRoot, const char* lpszSubKey, const char* lpszName) {
    HKEY hKey;
    if (RegOpenKeyA(hRoot, lpszSubKey, &hKey) != ERROR_SUCCESS) return "<missing>";
    CHAR szData[256] = "";
    DWORD cbData = sizeof szData;
    LONG lResult = RegQueryValueExA(hKey, lpszName, nullptr, nullptr, reinterpret_cast<BYTE*>(szData), &cbData);
    RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS ? std::string(szData) : "<missing>";
}

void RegistryTest::WriteString(HKEY hRoot, const char* lpszSubKey, const char* lpszName, const std::string& text) {
    HKEY hKey;
    ASSERT_EQ(RegCreateKeyA(hRoot, lpszSubKey, &hKey), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(hKey, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
}

}  // namespace qvcomp_test
