// A module with exports by name and by ordinal, resources and attach code.
#include <win32/win32.h>
#include "test_module.h"

static int g_attachCount = 0;

extern "C" int WINAPI TestAttachCount() {
    return g_attachCount;
}

extern "C" int WINAPI TestAdd(int a, int b) {
    return a + b;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) ++g_attachCount;
    return TRUE;
}

static const W95_RESOURCE kResources[] = {
    {RT_STRING, 1, "First row", 0},
    {RT_STRING, 22, "Row twenty-two", 0},
    {0, 0, nullptr, 0},
};

W95_DEFINE_RESOURCE_TABLE(kResources)
