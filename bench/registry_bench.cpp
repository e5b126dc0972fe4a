// The registry's write-through under many small changes: 100,000 value sets, each on
// disk when its call returns,
// - on one value, so that the hive stays small;
// - on 100,000 different values of one key, so that the hive grows to megabytes;
// and, for scale, one atomic rewrite of that final hive (what a design that rewrote
// the whole file on every set would pay each time).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <win32/errors.h>
#include <win32/registry.h>

#include "bench_machine.h"

namespace {

constexpr int kSets = 100000;

HKEY OpenBenchKey() {
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench", &key) != ERROR_SUCCESS) std::abort();
    return key;
}

void BM_SetOneValue(benchmark::State& state) {
    BenchMachine machine;
    HKEY key = OpenBenchKey();
    DWORD counter = 0;
    for (auto _ : state) {
        ++counter;
        if (RegSetValueExA(key, "Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&counter), 4) != ERROR_SUCCESS)
            state.SkipWithError("set failed");
    }
    RegCloseKey(key);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetOneValue)->Iterations(kSets)->Unit(benchmark::kMicrosecond);

void FillDistinctValues(HKEY key, benchmark::State* state) {
    const std::string data = "C:\\Program Files\\Vendor\\Product\\File.dll";
    for (int i = 0; i < kSets; ++i) {
        std::string name = "Value" + std::to_string(i);
        if (RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>(data.size() + 1)) != ERROR_SUCCESS &&
            state)
            state->SkipWithError("set failed");
    }
}

void BM_SetDistinctValues(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchMachine machine;
        HKEY key = OpenBenchKey();
        state.ResumeTiming();
        FillDistinctValues(key, &state);
        state.PauseTiming();
        RegCloseKey(key);
        state.counters["hive_bytes"] =
            static_cast<double>(std::filesystem::file_size(machine.WindowsFile("System.dat")));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_SetDistinctValues)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RewriteFinalHive(benchmark::State& state) {
    BenchMachine machine;
    HKEY key = OpenBenchKey();
    FillDistinctValues(key, nullptr);
    RegCloseKey(key);
    std::ifstream in(machine.WindowsFile("System.dat"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string temp = machine.WindowsFile("System.dat") + ".bench";
    for (auto _ : state) {
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
        close(fd);
        if (rename(temp.c_str(), machine.WindowsFile("System.dat").c_str()) != 0) std::abort();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RewriteFinalHive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
