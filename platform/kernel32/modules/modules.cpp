// Modules are ELF objects under their Windows file names. A module's handle is its load
// address; its export and resource tables come from functions of well-known names that
// are only accepted when they lie inside the module itself.
#include "kernel32/modules/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "kernel32/modules/kernel32_image.h"
#include "kernel32/machine/paths.h"
#include "kernel32/text/text.h"

namespace w95 {
namespace {

struct Module {
    ModuleInfo info;
    void* dl = nullptr;  // our own dlopen reference, for dlsym
    DLLMAIN_PROC dllMain = nullptr;
    int loadCount = 0;  // LoadLibraryA references
    bool attached = false;
    bool loadedByCall = false;  // came in through LoadLibraryA, so FreeLibrary may detach it
};

bool Attach(Module& module) {
    module.attached = true;
    return !module.dllMain ||
           module.dllMain(reinterpret_cast<HINSTANCE>(module.info.handle), DLL_PROCESS_ATTACH, nullptr);
}

std::recursive_mutex g_modulesMutex;
std::map<HMODULE, Module> g_modules;

struct LoadedObject {
    HMODULE base;
    std::string path;
};

std::string MainProgramPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Every object in the process, in the loader's order (the program first).
std::vector<LoadedObject> LoadedObjects() {
    std::vector<LoadedObject> objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* out = static_cast<std::vector<LoadedObject>*>(data);
            ElfW(Addr) lowest = 0;
            bool found = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
                if (!found || info->dlpi_phdr[i].p_vaddr < lowest) lowest = info->dlpi_phdr[i].p_vaddr;
                found = true;
            }
            if (!found) return 0;
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (out->empty() && name.empty()) name = MainProgramPath();
            if (name.empty() || name.find("linux-vdso") != std::string::npos) return 0;
            out->push_back({reinterpret_cast<HMODULE>(info->dlpi_addr + lowest), name});
            return 0;
        },
        &objects);
    return objects;
}

// A symbol of the module itself; dlsym also answers with the module's dependencies' symbols.
void* SymbolInside(void* dl, HMODULE base, const char* name) {
    void* symbol = dl ? dlsym(dl, name) : nullptr;
    Dl_info where;
    if (!symbol || !dladdr(symbol, &where) || where.dli_fbase != reinterpret_cast<void*>(base)) return nullptr;
    return symbol;
}

template <class Function>
Function FunctionInside(void* dl, HMODULE base, const char* name) {
    return reinterpret_cast<Function>(SymbolInside(dl, base, name));
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Module* FindByFileName(const std::string& wanted) {
    std::string name = BaseName(wanted);
    if (name.find('.') == std::string::npos) name += ".DLL";
    for (auto& [handle, module] : g_modules)
        if (EqualsNoCase(BaseName(module.info.hostPath), name)) return &module;
    return nullptr;
}

bool IsKernel32(const Module& module) {
    return EqualsNoCase(BaseName(module.info.hostPath), "KERNEL32.DLL");
}

// A module by its handle; KERNEL32 is also known by the handle of its image.
Module* FindLocked(HMODULE handle) {
    auto it = g_modules.find(handle);
    if (it != g_modules.end()) return &it->second;
    if (handle && handle == Kernel32Image()) return FindByFileName("KERNEL32.DLL");
    return nullptr;
}

}  // namespace

static bool AttachNewModules(bool loadedByCall) {
    std::vector<Module*> fresh;
    {
        std::lock_guard<std::recursive_mutex> lock(g_modulesMutex);
        for (const auto& object : LoadedObjects()) {
            if (FindLocked(object.base)) continue;
            Module module;
            module.info.handle = object.base;
            module.info.hostPath = object.path;
            module.dl =
                dlopen(object.path == MainProgramPath() ? nullptr : object.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
            if (auto exports = FunctionInside<W95_EXPORT_TABLE_PROC>(module.dl, object.base, W95_EXPORT_TABLE_SYMBOL))
                module.info.exports = exports();
            if (auto resources =
                    FunctionInside<W95_RESOURCE_TABLE_PROC>(module.dl, object.base, W95_RESOURCE_TABLE_SYMBOL))
                module.info.resources = resources();
            module.dllMain = FunctionInside<DLLMAIN_PROC>(module.dl, object.base, "DllMain");
            module.loadedByCall = loadedByCall;
            fresh.push_back(&(g_modules[object.base] = module));
        }
    }
    // The loader lists a library before the libraries it needs; attach those first.
    bool ok = true;
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
        if (!Attach(**it)) ok = false;
    return ok;
}

bool AttachNewModules() {
    return AttachNewModules(false);
}

bool FindModule(HMODULE handle, ModuleInfo& info) {
    std::lock_guard<std::recursive_mutex> lock(g_modulesMutex);
    if (!handle) handle = GetModuleHandleA(nullptr);
    Module* module = FindLocked(handle);
    if (!module) {
        AttachNewModules();
        module = FindLocked(handle);
    }
    if (!module) return false;
    info = module->info;
    return true;
}

}  // namespace w95

using namespace w95;

// Where Windows looks for a DLL named without a directory: the program's folder, the
// current directory, the system directory, then the Windows directory.
static bool FindLibraryFile(const std::string& name, ResolvedPath& found) {
    std::string fileName = name;
    if (BaseName(fileName).find('.') == std::string::npos) fileName += ".DLL";
    if (fileName.find_first_of("\\/:") != std::string::npos) return ResolveExistingPath(fileName.c_str(), found);
    std::vector<std::string> folders;
    std::string program = WindowsPathOfHost(MainProgramPath());
    if (!program.empty()) folders.push_back(program.substr(0, program.rfind('\\')));
    folders.push_back(CurrentDirectory());
    char directory[MAX_PATH];
    if (GetSystemDirectoryA(directory, sizeof directory) < sizeof directory) folders.push_back(directory);
    if (GetWindowsDirectoryA(directory, sizeof directory) < sizeof directory) folders.push_back(directory);
    for (const std::string& folder : folders) {
        std::string candidate = folder + (folder.back() == '\\' ? "" : "\\") + fileName;
        if (ResolveApiPath(candidate.c_str(), found) && found.exists) return true;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
}

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(g_modulesMutex);
    AttachNewModules();
    Module* loaded =
        std::string(lpLibFileName).find_first_of("\\/:") == std::string::npos ? FindByFileName(lpLibFileName) : nullptr;
    if (!loaded) {
        ResolvedPath file;
        if (!FindLibraryFile(lpLibFileName, file)) return nullptr;
        void* dl = dlopen(file.hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!dl) {
            SetLastError(ERROR_BAD_FORMAT);
            return nullptr;
        }
        bool attached = AttachNewModules(true);
        Dl_info where;
        void* anySymbol = dlsym(dl, "_init");
        for (auto& [handle, module] : g_modules)
            if (module.info.hostPath == file.hostPath ||
                (anySymbol && dladdr(anySymbol, &where) && where.dli_fbase == reinterpret_cast<void*>(handle)))
                loaded = &module;
        if (!loaded || !attached) {
            if (!attached) SetLastError(ERROR_DLL_INIT_FAILED);
            dlclose(dl);
            return nullptr;
        }
        dlclose(dl);  // the module's own dlopen reference (taken in AttachNewModules) keeps it loaded
    } else if (!loaded->attached && !Attach(*loaded)) {
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    ++loaded->loadCount;
    return loaded->info.handle;
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    std::lock_guard<std::recursive_mutex> lock(g_modulesMutex);
    Module* module = FindLocked(hLibModule);
    if (!module || module->loadCount == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The object stays mapped (other code may still hold pointers into it); a library
    // that came in through LoadLibraryA is detached and attaches again on its next load.
    if (--module->loadCount == 0 && module->loadedByCall && module->attached) {
        module->attached = false;
        if (module->dllMain) module->dllMain(reinterpret_cast<HINSTANCE>(hLibModule), DLL_PROCESS_DETACH, nullptr);
    }
    return TRUE;
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    std::lock_guard<std::recursive_mutex> lock(g_modulesMutex);
    Module* module = FindLocked(hModule);
    if (!module) {
        AttachNewModules();
        module = FindLocked(hModule);
    }
    if (!module || !lpProcName) {
        SetLastError(module ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    bool byOrdinal = IS_INTRESOURCE(lpProcName);
    // As on Windows 95, KERNEL32's exports are not found by ordinal: programs that need
    // its unnamed ones read them from its image.
    if (!(byOrdinal && IsKernel32(*module)))
        for (const W95_EXPORT* entry = module->info.exports; entry && entry->pfnAddress; ++entry) {
            bool match = byOrdinal ? entry->wOrdinal == LOWORD(lpProcName)
                                   : entry->pszName && std::strcmp(entry->pszName, lpProcName) == 0;
            if (match) return reinterpret_cast<FARPROC>(entry->pfnAddress);
        }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    std::lock_guard<std::recursive_mutex> lock(g_modulesMutex);
    AttachNewModules();
    if (!lpModuleName) {
        std::vector<LoadedObject> objects = LoadedObjects();
        return objects.empty() ? nullptr : objects.front().base;
    }
    Module* module = FindByFileName(lpModuleName);
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (IsKernel32(*module) && Kernel32Image()) return Kernel32Image();
    return module->info.handle;
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    ModuleInfo info;
    if (!FindModule(hModule, info)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string windowsPath = WindowsPathOfHost(info.hostPath);
    if (windowsPath.empty()) {
        // A module outside the machine has no Windows name.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    CopyToBuffer(windowsPath, lpFilename, nSize);
    return static_cast<DWORD>(std::strlen(lpFilename));
}
