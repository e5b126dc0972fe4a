// Opening a big hive: the first registry call of a process reads the hive file. For hives
// of 10,000, 100,000 and 1,000,000 values (keys of 1,000 values each), a new process
// opens one key and reads one value, against a process that only reads the file whole;
// each child's CPU time and peak memory (its ru_maxrss) are printed, with their ratios.
//   hive_open_bench                 the whole table
//   hive_open_bench write FILE N    (a child) writes a hive of N values
//   hive_open_bench open ROOT       (the child) the first registry call
//   hive_open_bench read FILE       (the yardstick) the file read whole
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <win32/errors.h>
#include <win32/registry.h>

#include "advapi32/hive/hive_format.h"
#include "child_cost.h"
#include "tools/w95/machine_builder.h"

namespace {

constexpr int kValuesPerKey = 1000;

void WriteHive(const std::string& hostFile, int values) {
    w95::HiveKey root("");
    const std::string text = "C:\\Program Files\\Vendor\\Product\\File.dll";
    std::vector<BYTE> data(text.begin(), text.end() + 1);
    for (int first = 0; first < values; first += kValuesPerKey) {
        w95::HiveKey& key = root.Create({"SOFTWARE", "Bench", "Key" + std::to_string(first / kValuesPerKey)});
        for (int i = first; i < first + kValuesPerKey && i < values; ++i)
            key.SetValue("Value" + std::to_string(i), REG_SZ, data);
    }
    w95::HiveHeader header;
    std::vector<BYTE> file = w95::EncodeHiveFile(root, header);
    std::ofstream(hostFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

int Table() {
    for (int values : {10000, 100000, 1000000}) {
        char pattern[] = "/tmp/w95-hive-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        std::string root = pattern, error;
        if (!w95::CreateMachine(root, {}, error)) std::abort();
        std::string hive = root + "/C/WINDOWS/System.dat";
        // Written by a child, so that this process stays small: a child started by it
        // counts its memory until the child's own program starts.
        bench::RunChild({"/proc/self/exe", "write", hive, std::to_string(values)});
        bench::ChildCost open = bench::RunChild({"/proc/self/exe", "open", root});
        bench::ChildCost read = bench::RunChild({"/proc/self/exe", "read", hive});
        std::printf(
            "%8d values (%6.1f MiB): open %7.3f s %7.1f MiB peak; read whole %7.3f s %6.1f MiB; "
            "ratio %5.1fx time %5.1fx memory\n",
            values, static_cast<double>(std::filesystem::file_size(hive)) / (1 << 20), open.cpuSeconds, open.peakMiB,
            read.cpuSeconds, read.peakMiB, open.cpuSeconds / read.cpuSeconds, open.peakMiB / read.peakMiB);
        std::filesystem::remove_all(root);
    }
    return 0;
}

int Open(const char* root) {
    setenv("W95_MACHINE", root, 1);
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench\\Key0", 0, KEY_READ, &key) != ERROR_SUCCESS) return 1;
    char data[256];
    DWORD size = sizeof data;
    LONG result = RegQueryValueExA(key, "Value1", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? 0 : 1;
}

int Read(const char* file) {
    int fd = open(file, O_RDONLY);
    if (fd < 0) return 1;
    std::vector<char> bytes(static_cast<size_t>(lseek(fd, 0, SEEK_END)));
    ssize_t got = pread(fd, bytes.data(), bytes.size(), 0);
    close(fd);
    return got == static_cast<ssize_t>(bytes.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 1) return Table();
    if (mode == "write" && argc == 4) {
        WriteHive(argv[2], std::atoi(argv[3]));
        return 0;
    }
    if (mode == "open" && argc == 3) return Open(argv[2]);
    if (mode == "read" && argc == 3) return Read(argv[2]);
    std::fprintf(stderr, "usage: hive_open_bench [open ROOT | read FILE]\n");
    return 2;
}
