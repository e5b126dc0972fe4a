// CompareContents32 of two identical files (components_bench compare32) against cmp of
// them, at 50 and 200 MB, as whole processes taking turns: the medians of CPU and wall
// time and the peak memory of each (its ru_maxrss).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "child_cost.h"
#include "tools/w95/machine_builder.h"

namespace {

// Written a megabyte at a time: this process stays small, since a child it starts
// counts this process's peak memory until the child's own program starts.
void WriteRandomFile(const std::string& path, size_t megabytes) {
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 random(95);
    std::string chunk(1 << 20, '\0');
    for (size_t written = 0; written < megabytes; ++written) {
        for (size_t i = 0; i + 8 <= chunk.size(); i += 8) {
            unsigned long long word = random();
            std::memcpy(&chunk[i], &word, 8);
        }
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
}

}  // namespace

int main() {
    char pattern[] = "/tmp/w95-compare-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::string root = pattern, error;
    if (!w95::CreateMachine(root, {}, error)) return 1;
    setenv("W95_MACHINE", root.c_str(), 1);
    for (size_t megabytes : {50, 200}) {
        WriteRandomFile(root + "/C/ONE.BIN", megabytes);
        std::filesystem::copy_file(root + "/C/ONE.BIN", root + "/C/TWO.BIN",
                                   std::filesystem::copy_options::overwrite_existing);
        auto [compare, cmp] = bench::MedianCosts({COMPONENTS_BENCH_PATH, "compare32", "C:\\ONE.BIN", "C:\\TWO.BIN"},
                                                 {"/usr/bin/cmp", root + "/C/ONE.BIN", root + "/C/TWO.BIN"}, 7);
        std::printf(
            "%4zu MB: CompareContents32 cpu %.1f ms, wall %.1f ms, peak %.1f MiB; cmp cpu %.1f ms, wall %.1f "
            "ms, peak %.1f MiB; ratio wall %.2fx\n",
            megabytes, compare.cpuSeconds * 1e3, compare.wallSeconds * 1e3, compare.peakMiB, cmp.cpuSeconds * 1e3,
            cmp.wallSeconds * 1e3, cmp.peakMiB, compare.wallSeconds / cmp.wallSeconds);
    }
    std::filesystem::remove_all(root);
    return 0;
}
