// HIVEUTIL's descriptions: any description a script passes is parsed within the part
// buffers, and its lookup answers within the caller's buffer, whatever its size.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include <win32/win32.h>

#include "fuzz/fuzz_check.h"
#include "hiveutil.h"
#include "lookup_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    UINT resultSize = input.ConsumeIntegralInRange<UINT>(0, 600);
    bool exist = input.ConsumeBool();
    std::string description = input.ConsumeRemainingBytesAsString();

    // Buffers of exactly their sizes, so that the sanitizer sees any write past them.
    std::vector<char> subKey(HIVEUTIL_SUBKEY_LIMIT);
    std::vector<char> valueName(HIVEUTIL_KEYNAME_LIMIT);
    HKEY root = nullptr;
    TYPE_DEF type = {};
    if (ConvertData(description.c_str(), &root, subKey.data(), valueName.data(), &type)) {
        FUZZ_CHECK(std::string(subKey.data()).size() < HIVEUTIL_SUBKEY_LIMIT);
        FUZZ_CHECK(std::string(valueName.data()).size() < HIVEUTIL_KEYNAME_LIMIT);
    }

    std::vector<char> result(resultSize);
    GetValueFromRegistry(result.data(), resultSize, description.c_str());
    FileFromKey(nullptr, exist ? "EXIST" : "", description.c_str(), result.data(), resultSize, nullptr, 0);
    return 0;
}
