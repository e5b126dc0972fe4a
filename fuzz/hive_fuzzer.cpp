// The hive reader: any file is a hive or refused, and a hive read whole holds the tree
// that a reader following its appended records holds. The input is either a whole file
// or, to reach past the chains, payloads that the target frames into a valid file.
#include <fuzzer/FuzzedDataProvider.h>

#include <span>
#include <string>
#include <vector>

#include <win32/errors.h>

#include "advapi32/hive/hive.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"

namespace {

constexpr const char* kHiveFile = "C:\\WINDOWS\\FUZZ.DAT";

std::vector<BYTE> Bytes(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

// A hive file of the records (the tree first), its header up to date.
std::vector<BYTE> FramedFile(const std::vector<std::vector<BYTE>>& payloads) {
    std::vector<BYTE> file(w95::kHiveHeaderSize);
    w95::HiveHeader header;
    for (const auto& payload : payloads) w95::AppendHiveRecord(file, payload, header.chain);
    header.committedSize = file.size();
    std::vector<BYTE> encoded = w95::EncodeHiveHeader(header);
    std::copy(encoded.begin(), encoded.end(), file.begin());
    return file;
}

std::vector<BYTE> WholeTreeOf(std::span<const BYTE> file, bool& ok) {
    w95::HiveContents contents;
    ok = w95::DecodeHiveFile(file, contents);
    return ok ? w95::EncodeTreePayload(*contents.root) : std::vector<BYTE>();
}

// Reads the file through a hive of the machine, as the registry functions do.
LONG Refresh(w95::Hive& hive, const std::vector<BYTE>& file) {
    w95::fuzz::WriteMachineFile(kHiveFile, file.data(), file.size());
    return hive.Refresh();
}

void CheckReaders(const std::vector<BYTE>& before, const std::vector<BYTE>& after) {
    bool wholeOk = false;
    std::vector<BYTE> wholeTree = WholeTreeOf(after, wholeOk);
    w95::Hive hive(w95::Machine::Open(w95::fuzz::MachineRoot(), nullptr), kHiveFile);
    Refresh(hive, before);
    LONG result = Refresh(hive, after);
    FUZZ_CHECK((result == ERROR_SUCCESS) == wholeOk);
    if (wholeOk) {
        FUZZ_CHECK(w95::EncodeTreePayload(hive.Root()) == wholeTree);
        // What the encoder writes, the reader reads back as it was.
        w95::HiveHeader header;
        bool againOk = false;
        FUZZ_CHECK(WholeTreeOf(w95::EncodeHiveFile(hive.Root(), header), againOk) == wholeTree && againOk);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    if (!input.ConsumeBool()) {
        std::vector<BYTE> file = input.ConsumeRemainingBytes<BYTE>();
        CheckReaders(file, file);
        return 0;
    }
    // Framed: the tree, then changes; the first file holds only some of them, and the
    // second appends the rest.
    size_t changesBefore = input.ConsumeIntegralInRange<size_t>(0, 4);
    std::vector<std::vector<BYTE>> payloads;
    while (input.remaining_bytes() > 0 && payloads.size() < 16)
        payloads.push_back(Bytes(input.ConsumeRandomLengthString(256)));
    if (payloads.empty()) return 0;
    std::vector<std::vector<BYTE>> first(payloads.begin(),
                                         payloads.begin() + std::min(payloads.size(), 1 + changesBefore));
    CheckReaders(FramedFile(first), FramedFile(payloads));
    return 0;
}
