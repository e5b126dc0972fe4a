// Loaded modules: the program and its DLLs, identified by their load address.
#pragma once
#include <string>
#include <win32/exports.h>
#include <win32/kernel.h>

namespace w95 {

struct ModuleInfo {
    HMODULE handle = nullptr;
    std::string hostPath;
    const W95_EXPORT* exports = nullptr;
    const W95_RESOURCE* resources = nullptr;
};

// Finds the modules loaded since the last call and runs their process-attach code,
// dependencies first. The program's startup code and LoadLibraryA call it.
bool AttachNewModules();
bool FindModule(HMODULE handle, ModuleInfo& info);

}  // namespace w95
