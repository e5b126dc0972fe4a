#include "qvxdll32.h"

#include <win32/win32.h>

#include "MwCore32.h"

static HINSTANCE g_hInstance = nullptr;
static CHAR g_szProgramDirectory[QVX_PROGRAM_DIRECTORY_CHARS] = "";

HINSTANCE QvxDll32Instance() {
    // A host program that is not started through WinMain attaches its modules on their
    // first lookup; asking for this module's handle runs the attach code below.
    if (!g_hInstance) GetModuleHandleA("QVXDLL32.DLL");
    return g_hInstance;
}

LPCSTR QvxDll32ProgramDirectory() {
    QvxDll32Instance();
    return g_szProgramDirectory;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID) {
    if (fdwReason == DLL_PROCESS_ATTACH) {
        g_hInstance = hinstDLL;
        if (!MwGetModuleDirectory("QVXDLL32.DLL", g_szProgramDirectory, sizeof g_szProgramDirectory, 0))
            g_szProgramDirectory[0] = '\0';
        MwInitializeProcess();
    }
    return TRUE;
}
