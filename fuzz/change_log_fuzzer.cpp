// The registry change log reader: any stored log, index and records alike, is walked
// within its buffers.
#include "fuzz/change_log_view.h"
#include "fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    w95::fuzz::ViewChangeLog(w95::fuzz::WriteMachineFile("C:\\QVDATA\\00000001\\VADIDI.INI", data, size));
    return 0;
}
