// The private-profile functions under the load the suite puts on them:
// - the monitor's change log: a five-key section appended per record, the header's
//   LogCount rewritten and the cache flushed, 10,000 times; each record against one plain
//   write of the final file's bytes, and one flush of the final file against that write;
// - all section names of a file of 10,000 sections;
// - one key looked up in a file of 10 and of 10,000 sections (the cost must not grow).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "bench_machine.h"

namespace {

constexpr const char* kLogFile = "C:\\WINDOWS\\VADIDI.INI";
constexpr int kRecords = 10000;

void Flush(const char* file) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

void AppendChangeRecord(int number, const char* file) {
    std::string section = "CV " + std::to_string(number);
    std::string path = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor" + std::to_string(number % 40) + "\\Product" +
                       std::to_string(number % 25) + "\\Settings";
    std::string valueName = "Value" + std::to_string(number % 8);
    WritePrivateProfileStringA(section.c_str(), "P", path.c_str(), file);
    WritePrivateProfileStringA(section.c_str(), "VN", valueName.c_str(), file);
    WritePrivateProfileStringA(section.c_str(), "NDT", "1", file);
    WritePrivateProfileStringA(section.c_str(), "NDL", "17", file);
    WritePrivateProfileStringA(section.c_str(), "ND", "C:\\PROGRA~1\\APP", file);
}

std::string ReadBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seconds for one plain write of `bytes` into a new file beside `hostPath`.
double PlainWriteSeconds(const std::string& hostPath, const std::string& bytes) {
    constexpr int kRepeats = 20;
    std::string copy = hostPath + ".plain";
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) {
        int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
        close(fd);
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    unlink(copy.c_str());
    return elapsed.count() / kRepeats;
}

void BM_ChangeLog(benchmark::State& state) {
    BenchMachine machine;
    double perRecord = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DeleteFileA(kLogFile);
        WritePrivateProfileStringA("RM", "LogCount", "0", kLogFile);
        WritePrivateProfileStringA("RM", "MaxPathLen", "64", kLogFile);
        Flush(kLogFile);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (int number = 1; number <= kRecords; ++number) {
            AppendChangeRecord(number, kLogFile);
            WritePrivateProfileStringA("RM", "LogCount", std::to_string(number).c_str(), kLogFile);
            Flush(kLogFile);
        }
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        perRecord = elapsed.count() / kRecords;
    }

    std::string finalBytes = ReadBytes(machine.WindowsFile("VADIDI.INI"));
    double plainWrite = PlainWriteSeconds(machine.WindowsFile("VADIDI.INI"), finalBytes);
    // One more record's flush on the final file, the worst case of the run.
    auto start = std::chrono::steady_clock::now();
    WritePrivateProfileStringA("RM", "LogCount", "final", kLogFile);
    Flush(kLogFile);
    std::chrono::duration<double> lastFlush = std::chrono::steady_clock::now() - start;

    state.counters["final_file_bytes"] = static_cast<double>(finalBytes.size());
    state.counters["record_us"] = perRecord * 1e6;
    state.counters["plain_write_us"] = plainWrite * 1e6;
    state.counters["record_per_plain_write"] = perRecord / plainWrite;
    state.counters["final_flush_per_plain_write"] = lastFlush.count() / plainWrite;
}
BENCHMARK(BM_ChangeLog)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file of `sections` change records, written once.
void WriteLogOf(int sections) {
    DeleteFileA(kLogFile);
    for (int number = 1; number <= sections; ++number) AppendChangeRecord(number, kLogFile);
    Flush(kLogFile);
}

void BM_AllSectionNames(benchmark::State& state) {
    BenchMachine machine;
    WriteLogOf(kRecords);
    std::vector<char> buffer(static_cast<size_t>(std::filesystem::file_size(machine.WindowsFile("VADIDI.INI"))));
    for (auto _ : state) {
        DWORD length =
            GetPrivateProfileStringA(nullptr, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()), kLogFile);
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_AllSectionNames)->Unit(benchmark::kMicrosecond);

// The first read of a file another process wrote: read and parse it whole.
void BM_AllSectionNamesAfterOutsideChange(benchmark::State& state) {
    BenchMachine machine;
    WriteLogOf(kRecords);
    std::string hostFile = machine.WindowsFile("VADIDI.INI");
    std::string bytes = ReadBytes(hostFile);
    std::vector<char> buffer(bytes.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(hostFile);
        std::ofstream(hostFile, std::ios::binary) << bytes;
        state.ResumeTiming();
        DWORD length =
            GetPrivateProfileStringA(nullptr, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()), kLogFile);
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_AllSectionNamesAfterOutsideChange)->Unit(benchmark::kMillisecond);

void BM_KeyLookup(benchmark::State& state) {
    BenchMachine machine;
    int sections = static_cast<int>(state.range(0));
    WriteLogOf(sections);
    std::string section = "CV " + std::to_string(sections / 2 + 1);
    char value[256];
    for (auto _ : state) {
        DWORD length = GetPrivateProfileStringA(section.c_str(), "ND", "", value, sizeof value, kLogFile);
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_KeyLookup)->Arg(10)->Arg(kRecords)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
