/*
 * Probes the two registry roots with a query for their subkey count, which is itself not used, and
 * lists those that answer ERROR_REGISTRY_CORRUPT. Other error codes are not taken as damage, so an
 * empty list means only that neither root reported corruption.
 */
#include "host_session/registry_health.h"

#include <win32/errors.h>
#include <win32/registry.h>

namespace w95::session {

std::vector<DamagedHive> DamagedHives(const Machine& machine) {
    const struct {
        HKEY root;
        const char* rootName;
        const char* file;
    } hives[] = {{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "System.dat"}, {HKEY_USERS, "HKEY_USERS", "User.Dat"}};
    std::vector<DamagedHive> damaged;
    for (const auto& hive : hives) {
        DWORD subKeys = 0;
        if (RegQueryInfoKeyA(hive.root, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr) == ERROR_REGISTRY_CORRUPT)
            damaged.push_back({machine.WindowsDir() + "\\" + hive.file, hive.rootName});
    }
    return damaged;
}

}  // namespace w95::session
