// A module with exports by name and by ordinal, resources and attach code.
#include <win32/win32.h>

static int g_attachCount = 0;

// Exported without a name, so a lookup must use ordinal 7.
extern "C" int WINAPI TestAttachCount() {
    return g_attachCount;
}

extern "C" int WINAPI TestAdd(int a, int b) {
    return a + b;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    // Thread and detach notices leave the count unchanged.
    if (reason == DLL_PROCESS_ATTACH) ++g_attachCount;
    return TRUE;
}

// The row of zero and nulls marks the end, as the table carries no length.
extern "C" const W95_EXPORT W95ExportTable[] = {
    {2, "TestAdd", reinterpret_cast<void*>(&TestAdd)},
    {7, nullptr, reinterpret_cast<void*>(&TestAttachCount)},
    {0, nullptr, nullptr},
};

extern "C" const W95_RESOURCE W95ResourceTable[] = {
    {RT_STRING, 1, "First row", 0},
    {RT_STRING, 22, "Row twenty-two", 0},
    {0, 0, nullptr, 0},
};
