// The snapshot components under the load of a real snapshot, as plain timed commands
// (each run is one process, so that it can be timed against cmp, cp and diff):
//   components_bench prepare ROOT                 a machine with the files below
//   W95_MACHINE=ROOT components_bench compare-unchanged
//       Compare of 200 unchanged files; prints how many bytes the process read meanwhile
//       (it must read no contents: size, date and time decide)
//   W95_MACHINE=ROOT components_bench compare32 C:\BIG1.BIN C:\BIG2.BIN
//       CompareContents32 of two identical 200 MB files      (against cmp)
//   W95_MACHINE=ROOT components_bench force-backup C:\BIG1.BIN
//       ForceBackup of a 200 MB file                           (against cp)
//   W95_MACHINE=ROOT components_bench compare-text C:\OLD.INI C:\NEW.INI
//       the text viewer's line comparison of two 10,000-line INI files that differ in
//       1% of their lines                                      (against diff)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "MwCore32.h"
#include "binary_component.h"
#include "text_comparison.h"
#include "tools/w95/machine_builder.h"

namespace {

constexpr const char* kDataDir = "C:\\QVDATA\\";
constexpr const char* kFirstSnapshot = "00000001.QVS";
constexpr const char* kBackupSnapshot = "00000002.QVS";
constexpr int kUnchangedFiles = 200;
constexpr size_t kBigFileBytes = 200u << 20;
constexpr int kIniLines = 10000;

class BenchComponent : public CBinaryComponent {
public:
    BenchComponent() : CBinaryComponent(kDataDir, 0) {}
    using CSnapshotComponent::CompareContents32;
};

std::string TrackedFile(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "C:\\TRACKED\\F%03d.INI", index);
    return name;
}

// Bytes this process has read through read-like calls so far (/proc/self/io rchar).
long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string IniLine(int index, bool changed) {
    return "Key" + std::to_string(index) + "=" + (changed ? "changed " : "value ") + std::to_string(index * 7919) +
           "\r\n";
}

int Prepare(const std::string& root) {
    std::string error;
    if (!w95::CreateMachine(root, {}, error)) {
        std::fprintf(stderr, "prepare: %s\n", error.c_str());
        return 1;
    }
    setenv("W95_MACHINE", root.c_str(), 1);
    CreateDirectoryA("C:\\QVDATA", nullptr);
    CreateDirectoryA((std::string(kDataDir) + kFirstSnapshot).c_str(), nullptr);
    CreateDirectoryA((std::string(kDataDir) + kBackupSnapshot).c_str(), nullptr);
    CreateDirectoryA("C:\\TRACKED", nullptr);

    // 200 tracked files of 4 KB, backed up once.
    std::string contents;
    for (int line = 0; contents.size() < 4096; ++line) contents += IniLine(line, false);
    for (int i = 1; i <= kUnchangedFiles; ++i) {
        WriteFile(root + "/C/TRACKED/F" + std::to_string(1000 + i).substr(1) + ".INI", contents);
        BenchComponent component;
        component.SetObjectID(static_cast<DWORD>(i));
        component.SetFileName(TrackedFile(i).c_str());
        component.IsCurrentFileExist();
        if (!component.ForceBackup(kFirstSnapshot, 0)) {
            std::fprintf(stderr, "prepare: backup %d failed with %u\n", i, component.GetErrorCode());
            return 1;
        }
    }

    // Two identical 200 MB files of random bytes.
    std::string big(kBigFileBytes, '\0');
    std::mt19937_64 random(95);
    for (size_t i = 0; i + 8 <= big.size(); i += 8) {
        unsigned long long word = random();
        std::memcpy(&big[i], &word, 8);
    }
    WriteFile(root + "/C/BIG1.BIN", big);
    WriteFile(root + "/C/BIG2.BIN", big);

    // Two INI files of 10,000 lines; every hundredth line differs.
    std::string oldIni, newIni;
    for (int i = 0; i < kIniLines; ++i) {
        if (i % 500 == 0) {
            std::string section = "[Section" + std::to_string(i) + "]\r\n";
            oldIni += section;
            newIni += section;
        }
        oldIni += IniLine(i, false);
        newIni += IniLine(i, i % 100 == 50);
    }
    WriteFile(root + "/C/OLD.INI", oldIni);
    WriteFile(root + "/C/NEW.INI", newIni);
    return 0;
}

int CompareUnchanged() {
    // The components as the catalogue would hold them: size, date and time of the
    // unchanged live files, their backups in the first snapshot.
    std::vector<BenchComponent> components(kUnchangedFiles);
    for (int i = 0; i < kUnchangedFiles; ++i) {
        BenchComponent& component = components[static_cast<size_t>(i)];
        component.SetObjectID(static_cast<DWORD>(i + 1));
        component.SetFileName(TrackedFile(i + 1).c_str());
        component.SetBackupLocation(kFirstSnapshot);
        component.SetFileExist(1);
        MWFILESTAMP stamp;
        if (!MwGetFileStamp(TrackedFile(i + 1).c_str(), &stamp)) return 1;
        component.SetDate(stamp.wDosDate);
        component.SetTime(stamp.wDosTime);
        component.SetSize(stamp.dwSize);
    }
    // Reading /proc/self/io counts too: take that cost off.
    long long probe = BytesReadSoFar();
    long long before = BytesReadSoFar();
    long long probeCost = before - probe;
    auto start = std::chrono::steady_clock::now();
    int unchanged = 0;
    for (BenchComponent& component : components) {
        component.Compare();
        if (component.GetErrorCode() == COMP_UNCHANGED) ++unchanged;
    }
    auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    long long read = BytesReadSoFar() - before - probeCost;
    std::printf("%d of %d unchanged in %.3f ms; %lld bytes read meanwhile\n", unchanged, kUnchangedFiles, elapsed,
                read);
    return unchanged == kUnchangedFiles ? 0 : 1;
}

int Compare32(const char* first, const char* second) {
    BenchComponent component;
    WORD code = component.CompareContents32(first, second, static_cast<DWORD>(MwGetFileSize(first)));
    std::printf("%u\n", code);
    return code == COMP_UNCHANGED ? 0 : 1;
}

int ForceBackup(const char* source) {
    BenchComponent component;
    component.SetObjectID(9999);
    component.SetFileName(source);
    component.IsCurrentFileExist();
    return component.ForceBackup(kBackupSnapshot, 0) ? 0 : 1;
}

int CompareText(const char* oldFile, const char* newFile) {
    std::vector<TEXT_COMPARE_LINE> lines;
    if (!CompareTextFiles(oldFile, newFile, lines)) return 1;
    int counts[4] = {};
    for (const auto& line : lines) ++counts[line.dwKind & 3];
    std::printf("%zu lines: %d same, %d added, %d removed\n", lines.size(), counts[1], counts[2], counts[3]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "prepare" && argc == 3) return Prepare(argv[2]);
    if (mode == "compare-unchanged" && argc == 2) return CompareUnchanged();
    if (mode == "compare32" && argc == 4) return Compare32(argv[2], argv[3]);
    if (mode == "force-backup" && argc == 3) return ForceBackup(argv[2]);
    if (mode == "compare-text" && argc == 4) return CompareText(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: components_bench prepare ROOT | compare-unchanged | compare32 A B | "
                 "force-backup FILE | compare-text OLD NEW\n");
    return 2;
}
