// SQPACK32's expander: any packed bytes, read from any point of their file, expand to
// exactly the length their header promises, or fail and leave the destination as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "packed_format.h"
#include "sqpack32.h"

namespace {

constexpr const char* kPacked = "C:\\WINDOWS\\FUZZ.SQP";
constexpr const char* kExpanded = "C:\\WINDOWS\\FUZZ.OUT";
constexpr BYTE kEarlier[] = "what the destination held before";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    DWORD start = input.ConsumeIntegralInRange<DWORD>(0, 3);
    DWORD slack = input.ConsumeIntegralInRange<DWORD>(0, 2);  // bytes given beyond the file, or too few
    bool shorter = input.ConsumeBool();
    std::vector<BYTE> packed = input.ConsumeRemainingBytes<BYTE>();
    if (start > packed.size()) start = static_cast<DWORD>(packed.size());

    w95::fuzz::WriteMachineFile(kPacked, packed.data(), packed.size());
    w95::fuzz::WriteMachineFile(kExpanded, kEarlier, sizeof kEarlier);
    HANDLE file = CreateFileA(kPacked, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FUZZ_CHECK(file != INVALID_HANDLE_VALUE);
    SetFilePointer(file, static_cast<LONG>(start), nullptr, FILE_BEGIN);
    DWORD given = static_cast<DWORD>(packed.size()) - start;
    given = shorter ? (given > slack ? given - slack : 0) : given + slack;
    long handle = reinterpret_cast<long>(file);
    int result = SqExpandFile(0, &handle, given, kExpanded, 0, 0, 0, 0);
    CloseHandle(file);

    if (result == SQPACK_OK) {
        tagSQPACKHEADER header;
        FUZZ_CHECK(packed.size() - start >= sizeof header);
        std::memcpy(&header, packed.data() + start, sizeof header);
        FUZZ_CHECK(w95::fuzz::ReadMachineFile(kExpanded).size() == header.dwLength);
    } else {
        FUZZ_CHECK(w95::fuzz::ReadMachineFile(kExpanded).size() == sizeof kEarlier);
    }
    return 0;
}
