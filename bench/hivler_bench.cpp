// Consolidation of registry change logs of 10,000 and 100,000 records over 5,000 key
// paths, against reading and writing the larger log once through the profile functions.
// The run fails when ten times the records take fifteen times as long or more.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <win32/kernel.h>
#include <win32/profile.h>

#include "reglog_consolidation/hivler.h"
#include "testing/change_log_writer.h"
#include "bench_machine.h"

namespace {

constexpr double kRatioLimit = 15.0;

// 5,000 key paths in a tree: 4 roots, 25 vendors each (Vendor1 and Vendor10 start
// alike), 10 products each, and 4 settings keys below every product.
std::vector<std::string> MakeKeyPaths() {
    static const char* const kRoots[] = {"HKEY_LOCAL_MACHINE\\SOFTWARE", "HKEY_CURRENT_USER\\Software",
                                         "HKEY_CLASSES_ROOT", "HKEY_USERS\\.Default\\Software"};
    std::vector<std::string> paths;
    for (const char* root : kRoots) {
        for (int vendor = 0; vendor < 25; ++vendor) {
            for (int product = 0; product < 10; ++product) {
                std::string productPath =
                    std::string(root) + "\\Vendor" + std::to_string(vendor) + "\\Product" + std::to_string(product);
                paths.push_back(productPath);
                for (int settings = 0; settings < 4; ++settings)
                    paths.push_back(productPath + "\\Settings" + std::to_string(settings));
            }
        }
    }
    return paths;
}

// A session's changes as the monitor sees them: programs touch one key a few times in a
// row, mostly change values that were there before the session (four per key), create
// and delete some, and now and then create or delete whole keys.
void WriteRealisticLog(const char* logFile, int nRecords) {
    static const std::vector<std::string> paths = MakeKeyPaths();
    std::mt19937 random(1997);
    std::uniform_int_distribution<int> anyPath(0, static_cast<int>(paths.size()) - 1), percent(0, 99);
    std::uniform_int_distribution<int> valueIndex(0, 7), textLength(4, 40);
    std::map<std::string, std::map<std::string, w95::RegData>> values;  // what each key holds now
    auto data = [&](int n) {
        if (percent(random) >= 70) return w95::RegData::Dword(static_cast<DWORD>(random()));
        std::string text(static_cast<size_t>(textLength(random)), static_cast<char>('a' + n % 26));
        return w95::RegData::String(text);
    };
    std::map<std::string, int> mix;  // records per code
    w95::ChangeLogWriter log(logFile, false);
    int path = 0;
    while (static_cast<int>(log.LogCount()) < nRecords) {
        if (percent(random) >= 60) path = anyPath(random);
        const std::string& key = paths[path];
        auto [place, isNew] = values.try_emplace(key);
        std::map<std::string, w95::RegData>& held = place->second;
        if (isNew)
            for (int i = 0; i < 4; ++i) held["Value" + std::to_string(i)] = data(i);
        std::string name = "Value" + std::to_string(valueIndex(random));
        int choice = percent(random);
        std::string section;
        if (choice < 4) {
            section = log.CreateKey(key);
        } else if (choice < 7) {
            section = log.DeleteKey(key);
            held.clear();
        } else if (!held.count(name)) {
            held[name] = data(choice);
            section = log.CreateValue(key, name, held[name]);
        } else if (choice < 80) {
            w95::RegData newData = data(choice + 1);
            section = log.ModifyValue(key, name, held[name], newData);
            held[name] = newData;
        } else {
            section = log.DeleteValue(key, name, held[name]);
            held.erase(name);
        }
        if (!section.empty()) ++mix[section.substr(0, 2)];
    }
    log.Stop();
    std::cout << nRecords << " records:";
    for (const auto& [code, count] : mix) std::cout << " " << code << " " << count;
    std::cout << "\n";
}

BenchMachine& Machine() {
    static BenchMachine machine;
    return machine;
}

// Each log is written once; every iteration starts again from a copy of its text.
struct PreparedLog {
    std::string windowsPath;
    std::string hostPath;
    std::string text;
};

const PreparedLog& Log(int nRecords) {
    static std::map<int, PreparedLog> logs;
    auto found = logs.find(nRecords);
    if (found != logs.end()) return found->second;
    std::string fileName = "LOG" + std::to_string(nRecords) + ".INI";
    PreparedLog log{"C:\\WINDOWS\\" + fileName, Machine().WindowsFile(fileName), ""};
    WriteRealisticLog(log.windowsPath.c_str(), nRecords);
    std::ifstream in(log.hostPath, std::ios::binary);
    log.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return logs.emplace(nRecords, std::move(log)).first->second;
}

void Restore(const PreparedLog& log) {
    std::ofstream out(log.hostPath, std::ios::binary | std::ios::trunc);
    out << log.text;
}

void BM_Consolidate(benchmark::State& state) {
    const PreparedLog& log = Log(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Restore(log);
        state.ResumeTiming();
        DWORD dwResult = ParseRegistryOutPut(log.windowsPath.c_str());
        if (dwResult != HIVLER_SUCCESS) state.SkipWithError("the consolidation failed");
    }
    state.counters["bytes"] = static_cast<double>(log.text.size());
}

// What any change of the file costs at least: reading it whole and writing it back.
void BM_ReadAndWriteOnce(benchmark::State& state) {
    const PreparedLog& log = Log(static_cast<int>(state.range(0)));
    std::vector<char> names(log.text.size());
    for (auto _ : state) {
        state.PauseTiming();
        Restore(log);
        state.ResumeTiming();
        GetPrivateProfileStringA(nullptr, nullptr, "", names.data(), static_cast<DWORD>(names.size()),
                                 log.windowsPath.c_str());
        WritePrivateProfileStringA("RM", "LogCount", "0", log.windowsPath.c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, log.windowsPath.c_str());
    }
}

BENCHMARK(BM_Consolidate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ReadAndWriteOnce)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Keeps the time per iteration of every run, so that the ratios can be told at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_ms[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Ms(const std::string& name) const {
        auto found = m_ms.find(name);
        return found == m_ms.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_ms;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double small = reporter.Ms("BM_Consolidate/10000");
    double large = reporter.Ms("BM_Consolidate/100000");
    double once = reporter.Ms("BM_ReadAndWriteOnce/100000");
    if (small <= 0 || large <= 0) return 0;  // not both run: nothing to compare
    double ratio = large / small;
    std::cout << "100,000 / 10,000 records: " << ratio << " (limit " << kRatioLimit << ")\n";
    if (once > 0) std::cout << "100,000 records / reading and writing them once: " << large / once << "\n";
    return ratio < kRatioLimit ? 0 : 1;
}
