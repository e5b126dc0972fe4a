// WritePrivateProfileStringA called many times on one file, then one flush, against one
// plain write of the final file's bytes:
//   profile_writes_bench ratios
//       in one process, on a new machine: 1,000 and 10,000 calls (five-key sections) to
//       a new file and to the same file once it exists, each timed against a plain write
//       of the file it ends with
//   W95_MACHINE=ROOT profile_writes_bench write CALLS 'C:\WINDOWS\NEW.INI'
//       the calls and the flush as one process, to be timed whole against cp of the
//       file it leaves
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <win32/win32.h>

#include "bench_machine.h"

namespace {

constexpr const char* kFile = "C:\\WINDOWS\\NEWLOG.INI";

// Key `call % 5` of section `call / 5`, as a change log's records hold them; each round
// gives every key another value.
void WriteCall(int call, int round, const char* file) {
    static const char* const kKeys[] = {"P", "VN", "NDT", "NDL", "ND"};
    std::string section = "CV " + std::to_string(call / 5 + 1);
    std::string value =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor" + std::to_string(call % 40) + "\\Settings" + std::to_string(round);
    WritePrivateProfileStringA(section.c_str(), kKeys[call % 5], value.c_str(), file);
}

void WriteThenFlush(int calls, int round, const char* file) {
    for (int call = 0; call < calls; ++call) WriteCall(call, round, file);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds for one plain write of the file at `hostPath` into a new file beside it.
double PlainWriteSeconds(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr int kRepeats = 20;
    std::string copy = hostPath + ".plain";
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) {
        int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
        close(fd);
        unlink(copy.c_str());
    }
    return Seconds(start) / kRepeats;
}

int Ratios() {
    for (int calls : {1000, 10000}) {
        BenchMachine machine;
        // The Windows directory was last changed a while ago, as when a program starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto start = std::chrono::steady_clock::now();
        WriteThenFlush(calls, 0, kFile);
        double newFile = Seconds(start);
        start = std::chrono::steady_clock::now();
        WriteThenFlush(calls, 1, kFile);
        double existingFile = Seconds(start);
        double plainWrite = PlainWriteSeconds(machine.WindowsFile("NEWLOG.INI"));
        std::printf(
            "%6d calls: new file %8.2f ms (%6.1fx a plain write), existing file %8.2f ms (%6.1fx), "
            "plain write %.3f ms\n",
            calls, newFile * 1e3, newFile / plainWrite, existingFile * 1e3, existingFile / plainWrite,
            plainWrite * 1e3);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "ratios" && argc == 2) return Ratios();
    if (mode == "write" && argc == 4) {
        WriteThenFlush(std::atoi(argv[2]), 0, argv[3]);
        return 0;
    }
    std::fprintf(stderr, "usage: profile_writes_bench ratios | write CALLS FILE\n");
    return 2;
}
