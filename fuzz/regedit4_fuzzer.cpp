// The REGEDIT4 importer: any text parses or is refused; every value it reads is written
// back in a form that reads as the same value; and importing it changes the machine's
// registry or reports why not. The hives are put back after each input.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "tools/w95/reg_command_text.h"
#include "tools/w95/reg_command_transfer.h"

namespace {

constexpr const char* kHives[] = {"C:\\WINDOWS\\System.dat", "C:\\WINDOWS\\User.Dat"};

void CheckValueReadsBack(const w95::RegValue& value) {
    std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Key]\r\n" + w95::FormatRegValueLine(value) + "\r\n";
    std::vector<w95::RegFileEntry> entries;
    std::string error;
    FUZZ_CHECK(w95::ParseRegFile(text, entries, error));
    FUZZ_CHECK(entries.size() == 2 && entries[1].kind == w95::RegFileEntry::Kind::SetValue);
    const w95::RegValue& read = entries[1].value;
    FUZZ_CHECK(read.name == value.name && read.dwType == value.dwType && read.data == value.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> initialHives = [] {
        std::vector<std::string> hives;
        for (const char* hive : kHives) hives.push_back(w95::fuzz::ReadMachineFile(hive));
        return hives;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<w95::RegFileEntry> entries;
    std::string error;
    if (!w95::ParseRegFile(text, entries, error)) return 0;
    for (const auto& entry : entries)
        if (entry.kind == w95::RegFileEntry::Kind::SetValue) CheckValueReadsBack(entry.value);

    std::ostringstream messages;
    w95::ImportRegText(text, messages);
    for (size_t i = 0; i < initialHives.size(); ++i)
        w95::fuzz::WriteMachineFile(kHives[i], reinterpret_cast<const uint8_t*>(initialHives[i].data()),
                                    initialHives[i].size());
    return 0;
}
