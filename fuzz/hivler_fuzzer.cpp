// HIVLER: any change log the monitor could have left is consolidated within its buffers,
// and the reader walks what the consolidation wrote.
#include <win32/win32.h>

#include "fuzz/change_log_view.h"
#include "fuzz/fuzz_machine.h"
#include "hivler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* log = w95::fuzz::WriteMachineFile("C:\\WINDOWS\\VADIDI.INI", data, size);
    if (ParseRegistryOutPut(log) == HIVLER_SUCCESS) w95::fuzz::ViewChangeLog(log);
    return 0;
}
