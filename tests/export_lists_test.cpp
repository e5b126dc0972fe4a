// Every module exports exactly what its export list says: each row is found by its name
// (unless it has none) and by its ordinal, at the address of the symbol it names.
#include <dlfcn.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <win32/pe_image.h>
#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

struct ExportRow {
    WORD ordinal;
    std::string name;
    // Set by the word "noname" after the name. The name is still the symbol that dlsym looks up.
    bool byOrdinalOnly;
};

struct ModuleList {
    std::string moduleFile;  // host path of the built module
    std::string listFile;
};

// Splits each line at its first '|' into module and list, and skips a line without one. A file
// that cannot be opened gives an empty vector, not an error.
std::vector<ModuleList> AllModuleLists() {
    std::ifstream in(w95::TestMachine::BuildDir() + "/export_lists.txt");
    std::vector<ModuleList> lists;
    for (std::string line; std::getline(in, line);) {
        size_t bar = line.find('|');
        if (bar != std::string::npos) lists.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
    return lists;
}

// Keeps only lines that start with a number and a name: "12 Foo noname" becomes {12, "Foo", true},
// and "12 Foo" the same with false.
std::vector<ExportRow> ReadRows(const std::string& listFile) {
    std::ifstream in(listFile);
    std::vector<ExportRow> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        unsigned ordinal = 0;
        std::string name, flag;
        if (!(words >> ordinal >> name)) continue;  // comments, include lines, blanks
        words >> flag;
        rows.push_back({static_cast<WORD>(ordinal), name, flag == "noname"});
    }
    return rows;
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path comes back.
std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// What a program that links by ordinal against KERNEL32 reads: the export directory of
// the image GetModuleHandleA("KERNEL32") answers.
FARPROC ImageExportByOrdinal(HMODULE module, WORD ordinal) {
    // The module handle is the address of the image's DOS header, and each RVA below counts from
    // there.
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    DWORD rva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress;
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + rva);
    // The function table starts at Base, not at ordinal 0. With a Base of 5 and 10 functions,
    // ordinals 5 to 14 are in range and ordinal 7 reads entry 2.
    if (ordinal < exports->Base || ordinal - exports->Base >= exports->NumberOfFunctions) return nullptr;
    DWORD function = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions)[ordinal - exports->Base];
    // A zero entry is a gap in the ordinals. Adding it to the base would pass off the image's own
    // start as a function.
    return function ? reinterpret_cast<FARPROC>(const_cast<BYTE*>(base + function)) : nullptr;
}

class ExportListTest : public ::testing::TestWithParam<ModuleList> {};

TEST_P(ExportListTest, EveryRowResolvesToItsSymbolByNameAndOrdinal) {
    const ModuleList& list = GetParam();
    // The module is loaded before GetModuleHandleA asks for it, since that call finds only loaded
    // modules. RTLD_NOW makes an unresolved function fail here and not in the middle of the rows.
    void* dl = dlopen(list.moduleFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(dl, nullptr) << dlerror();
    std::string fileName = BaseName(list.moduleFile);
    HMODULE module = GetModuleHandleA(fileName.c_str());
    ASSERT_NE(module, nullptr) << fileName;
    const bool kernel32 = fileName == "KERNEL32.DLL";

    std::set<WORD> ordinals;
    std::set<std::string> names;
    for (const ExportRow& row : ReadRows(list.listFile)) {
        SCOPED_TRACE(fileName + " " + std::to_string(row.ordinal) + " " + row.name);
        EXPECT_TRUE(ordinals.insert(row.ordinal).second) << "the ordinal is listed twice";
        EXPECT_TRUE(names.insert(row.name).second) << "the name is listed twice";
        void* symbol = dlsym(dl, row.name.c_str());
        // This has to stop the test: a null symbol would equal a null lookup result, and the
        // comparisons below would pass for an export that does not exist.
        ASSERT_NE(symbol, nullptr) << "the row names no symbol of the module";

        FARPROC byOrdinal = kernel32 ? ImageExportByOrdinal(module, row.ordinal)
                                     : GetProcAddress(module, MAKEINTRESOURCEA(row.ordinal));
        EXPECT_EQ(reinterpret_cast<void*>(byOrdinal), symbol);
        // Cleared so that the error checked below comes from this lookup and not from an earlier
        // call.
        SetLastError(0);
        FARPROC byName = GetProcAddress(module, row.name.c_str());
        if (row.byOrdinalOnly) {
            EXPECT_EQ(byName, nullptr) << "an export by ordinal only has no name";
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        } else {
            EXPECT_EQ(reinterpret_cast<void*>(byName), symbol);
        }
    }
}

// Makes one test per listed module. GoogleTest takes only letters, digits and underscores in these
// names, so KERNEL32.DLL becomes KERNEL32_DLL.
INSTANTIATE_TEST_SUITE_P(EveryModule, ExportListTest, ::testing::ValuesIn(AllModuleLists()),
                         [](const ::testing::TestParamInfo<ModuleList>& info) {
                             std::string name = BaseName(info.param.moduleFile);
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

// The parameterized test covers just the modules that the list file mentions, so a module dropped
// from it would go untested unnoticed. This test fails then, and also when the file is missing.
TEST(ExportListsTest, EveryModuleOfTheBuildHasItsList) {
    std::set<std::string> modules;
    for (const ModuleList& list : AllModuleLists()) modules.insert(BaseName(list.moduleFile));
    for (const char* expected : {"KERNEL32.DLL", "USER32.DLL", "ADVAPI32.DLL", "SHELL32.DLL", "QVCOMP32.DLL",
                                 "QVXDLL32.DLL", "MWCORE32.DLL", "VQVANED.VXD"})
        EXPECT_EQ(modules.count(expected), 1u) << expected;
}

}  // namespace
