// What a new machine holds: its start-up files, Programs folders and registry values.
#pragma once
#include <vector>
#include <win32/types.h>

namespace w95 {

struct MachineFile {
    const char* hostPath;  // relative to the machine root
    const char* text;      // LF line ends; written with CRLF
};

struct RegistryValue {
    char root;  // 'M' HKEY_LOCAL_MACHINE, 'U' HKEY_USERS
    const char* key;
    const char* name;  // null: the default value
    DWORD type;        // REG_SZ, REG_EXPAND_SZ or REG_DWORD; REG_NONE: the key alone
    const char* text;
    DWORD number;
};

struct StartupFiles {
    std::vector<MachineFile> files;
    std::vector<const char*> programFolders;
    std::vector<RegistryValue> registry;
};

const StartupFiles& PlainStartupFiles();
const StartupFiles& SampleStartupFiles();

}  // namespace w95
