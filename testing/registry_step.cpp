/*
 * Writes the step to the live registry and separately to a change log, then reads back only the
 * live value.
 */
#include "testing/registry_step.h"

#include <gtest/gtest.h>

#include <win32/win32.h>

#include "testing/change_log_writer.h"

namespace w95 {

void SetRegistryStep(const std::string& step) {
    HKEY hKey;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kRegistryStepKey, &hKey), ERROR_SUCCESS);
    // The size counts the closing null, so the step "two" is stored as 4 bytes.
    ASSERT_EQ(RegSetValueExA(hKey, "Step", 0, REG_SZ, reinterpret_cast<const BYTE*>(step.c_str()),
                             static_cast<DWORD>(step.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    ChangeLogWriter log("C:\\WINDOWS\\Vadidi.Ini");
    log.CreateValue(std::string("HKEY_LOCAL_MACHINE\\") + kRegistryStepKey, "Step", RegData::String(step));
    log.Stop();
}

std::string RegistryStep() {
    HKEY hKey;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, kRegistryStepKey, &hKey) != ERROR_SUCCESS) return "<missing>";
    // Up to 63 characters fit beside the null; a longer step makes the query fail and reads as
    // "<missing>".
    CHAR szData[64] = "";
    DWORD cbData = sizeof szData;
    LONG lResult = RegQueryValueExA(hKey, "Step", nullptr, nullptr, reinterpret_cast<BYTE*>(szData), &cbData);
    RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS ? std::string(szData) : "<missing>";
}

}  // namespace w95
