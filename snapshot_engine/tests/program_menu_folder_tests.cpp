// GatherProgramMenuFolders through QVCOMP32's export ordinal 2, with the module loaded
// from its program directory in the machine, where it keeps qvfolder.ini.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace fs = std::filesystem;

namespace {

// Calls one export of QVCOMP32 to see which change in the Programs folder tree it reports and what
// it writes to its list file. The fixture loads the module from the program directory, makes an
// owner window and offers helpers that change the tree, make one call and read the list back. The
// list file is the state between calls: a call compares the tree with it and leaves the present
// tree there as the next reference. A test of changes therefore needs a first call to set that
// reference before it touches any folder.
constexpr const char* kProgramDirectory = "C:\\Program Files\\Mendwell";
constexpr const char* kListFile = "C:\\Program Files\\Mendwell\\qvfolder.ini";
constexpr const char* kPrograms = "C:\\WINDOWS\\Start Menu\\Programs";
// Put into the buffer before a call, so that a result without a report can also be shown to have
// left the buffer alone.
constexpr const char* kUntouched = "untouched";
constexpr const char* kOwnerClass = "FolderOwner";

// The buffer is passed without its size, so the caller must provide enough room; Gather gives it
// MAX_PATH characters.
typedef int(WINAPI* GatherProc)(HWND, HINSTANCE, char*, int);

// What one call returned and left in the buffer. The tests expect -100 for a new folder, -99 for a
// removed one, -2 when there is nothing to report and -1 when the call has no parent window.
struct Outcome {
    int result;
    std::string folder;
    bool operator==(const Outcome&) const = default;
};

// GoogleTest prints a failed comparison through this operator, which it finds because it stands in
// the same namespace as Outcome.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << outcome.result << " \"" << outcome.folder << "\"";
}

class ProgramMenuFolderTest : public w95::TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        ASSERT_TRUE(CreateDirectoryA(kProgramDirectory, nullptr));
        for (const auto& entry : fs::directory_iterator(BuildDir() + "/suite"))
            if (entry.path().extension() == ".DLL")
                fs::copy_file(entry.path(), HostPath(kProgramDirectory) / entry.path().filename());
        // The DLLs must be in place before this, and the path is given in full because the list
        // file is expected beside the loaded module.
        m_module = LoadLibraryA((std::string(kProgramDirectory) + "\\QVCOMP32.DLL").c_str());
        ASSERT_NE(m_module, nullptr) << GetLastError();
        // The export is looked up by ordinal: a pointer whose value fits in the low word is taken
        // as a number, not as a name.
        m_gather = reinterpret_cast<GatherProc>(GetProcAddress(m_module, MAKEINTRESOURCEA(2)));
        ASSERT_NE(m_gather, nullptr);
        WNDCLASSA ownerClass{};
        ownerClass.lpfnWndProc = DefWindowProcA;
        ownerClass.hInstance = GetModuleHandleA(nullptr);
        ownerClass.lpszClassName = kOwnerClass;
        ASSERT_NE(RegisterClassA(&ownerClass), 0);
        m_owner = CreateWindowExA(0, kOwnerClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_owner, nullptr);
    }
    // GoogleTest calls this even when an assertion ended SetUp early, hence the null checks. The
    // window goes before its class, which cannot be unregistered while one of its windows exists.
    void TearDown() override {
        if (m_owner) DestroyWindow(m_owner);
        UnregisterClassA(kOwnerClass, GetModuleHandleA(nullptr));
        if (m_module) FreeLibrary(m_module);
        TestMachine::TearDown();
    }

    Outcome Gather(int mode, HWND owner) const {
        char folder[MAX_PATH];
        lstrcpynA(folder, kUntouched, sizeof folder);
        int result = m_gather(owner, m_module, folder, mode);
        return {result, folder};
    }
    Outcome Gather(int mode) const { return Gather(mode, m_owner); }

    // CreateDirectoryA makes only the last component, so a parent must exist already or come
    // earlier in the list. An empty name stands for the Programs folder itself. A failed assertion
    // leaves only this helper, and the test goes on.
    static void MakeFolders(const std::vector<std::string>& folders) {
        for (const std::string& folder : folders)
            ASSERT_TRUE(CreateDirectoryA((std::string(kPrograms) + "\\" + folder).c_str(), nullptr)) << folder;
    }
    // Whole trees are removed, and an empty name removes the Programs folder itself. A folder that
    // is not there is no error, so a misspelt name would go unnoticed here.
    void RemoveFolders(const std::vector<std::string>& folders) const {
        for (const std::string& folder : folders) fs::remove_all(HostPath(std::string(kPrograms) + "\\" + folder));
    }
    // The keys of [Folders] in file order, below the Programs folder ("" for itself).
    std::vector<std::string> ListedFolders() const {
        std::istringstream text(ReadHostFile(kListFile));
        std::vector<std::string> folders;
        for (std::string line; std::getline(text, line);) {
            // getline splits at the line feed and leaves the carriage return of each CRLF behind.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t equals = line.find('=');
            // Skips lines that are no entries, such as the [Folders] heading.
            if (equals == std::string::npos) continue;
            EXPECT_EQ(line.substr(equals + 1), "QV") << line;
            std::string key = line.substr(0, equals);
            // The Programs path has 30 characters, so the name below it starts at 31, past the
            // backslash: "...\Programs\Beta" gives "Beta". A different key that is no longer than
            // the prefix is kept whole and so shows up in a failed comparison.
            folders.push_back(key.size() > std::strlen(kPrograms) ? key.substr(std::strlen(kPrograms) + 1)
                              : key == kPrograms                  ? ""
                                                                  : key);
        }
        return folders;
    }

    HMODULE m_module = nullptr;
    GatherProc m_gather = nullptr;
    HWND m_owner = nullptr;
};

// The folders are made out of order and in mixed case. The list must be sorted without regard to
// case, with a parent before its children, and Multimedia must appear under the existing spelling
// "Accessories". Accessories and StartUp are in the machine before the test starts.
TEST_F(ProgramMenuFolderTest, TheFirstCallReportsNothingAndListsEveryFolderSorted) {
    MakeFolders({"zebra", "Accessories\\Games", "accessories\\Multimedia", "Beta", "Beta\\deep", "Beta\\deep\\deeper"});
    WriteHostFile(std::string(kPrograms) + "\\Beta\\notes.txt", "files are not folders");
    EXPECT_EQ(Gather(1), (Outcome{-2, kUntouched}));
    EXPECT_EQ(ListedFolders(),
              (std::vector<std::string>{"", "Accessories", "Accessories\\Games", "Accessories\\Multimedia", "Beta",
                                        "Beta\\deep", "Beta\\deep\\deeper", "StartUp", "zebra"}));
    // The 52 characters are 11 for the heading line, 35 for the first entry with its line end, and
    // the 6 that begin the second entry.
    EXPECT_EQ(ReadHostFile(kListFile).substr(0, 52), "[Folders]\r\nC:\\WINDOWS\\Start Menu\\Programs=QV\r\nC:\\WIN");
}

TEST_F(ProgramMenuFolderTest, ChangesSinceTheLastCallAreReportedOnceByTheirLastComponent) {
    struct Case {
        const char* what;
        std::vector<std::string> added;
        std::vector<std::string> removed;
        int mode;
        Outcome outcome;
    };
    // Each row changes the tree that the row before it left. Only one change is reported per call:
    // with Zeta and alpha both new, alpha is named and Zeta passes into the list unreported.
    const Case cases[] = {
        {"nothing changed", {}, {}, 1, {-2, kUntouched}},
        {"a new folder deep down", {"Accessories\\Games"}, {}, 1, {-100, "Games"}},
        {"a removed folder", {}, {"StartUp"}, 1, {-99, "StartUp"}},
        {"two new folders: the first in sorted order", {"Zeta", "alpha"}, {}, 1, {-100, "alpha"}},
        {"one new, one removed: only the new one", {"New"}, {"Zeta"}, 1, {-100, "New"}},
        {"a removed tree: its top", {}, {"Accessories"}, 1, {-99, "Accessories"}},
        {"mode 0 reports nothing", {"Quiet"}, {"New"}, 0, {-2, kUntouched}},
    };
    // Sets the reference; without it the first row would be a first call, which reports nothing
    // whatever the tree holds.
    ASSERT_EQ(Gather(0), (Outcome{-2, kUntouched}));
    for (const Case& c : cases) {
        MakeFolders(c.added);
        RemoveFolders(c.removed);
        EXPECT_EQ(Gather(c.mode), c.outcome) << c.what;
        // Nothing changed since the call above, so a report here would mean that it had not
        // rewritten the list. This also covers mode 0 and the changes that a call passed over.
        EXPECT_EQ(Gather(1), (Outcome{-2, kUntouched})) << c.what << ": the file is the new reference";
    }
    EXPECT_EQ(ListedFolders(), (std::vector<std::string>{"", "alpha", "Quiet"}));
}

TEST_F(ProgramMenuFolderTest, AListedFolderWithALongPathIsNamedInFull) {
    const std::string vendor = "A Vendor With A Rather Long Name";
    const std::string product = "Its Product With An Equally Long Name";
    MakeFolders({vendor, vendor + "\\" + product});
    ASSERT_EQ(Gather(0).result, -2);
    // Guards the premise of the test: 30 + 32 + 37 is 99 even without the separators, so
    // shortening the names cannot quietly turn this into a short path.
    ASSERT_GT(std::string(kPrograms).size() + vendor.size() + product.size(), 75u);
    RemoveFolders({vendor + "\\" + product});
    // The folder is gone from the disk, so its full name can only come from the list.
    EXPECT_EQ(Gather(1), (Outcome{-99, product}));
}

TEST_F(ProgramMenuFolderTest, AListThatNamesNothingMakesTheProgramsFolderItselfNew) {
    // A list without entries is not the same as no list: a missing file makes the call a first one
    // that reports nothing, while here each folder counts as new and the first in sorted order is
    // Programs.
    WriteHostFile(kListFile, "[Folders]\r\n");
    EXPECT_EQ(Gather(1), (Outcome{-100, "Programs"}));
}

// The order of the calls matters. The last one writes the list, so both checks that no file exists
// have to come before it. The Programs folder is made again empty, which leaves the final list
// with a single entry.
TEST_F(ProgramMenuFolderTest, WithoutAProgramsFolderOrAParentNothingIsWritten) {
    RemoveFolders({""});
    EXPECT_EQ(Gather(1), (Outcome{-2, kUntouched}));
    EXPECT_FALSE(HostFileExists(kListFile));
    MakeFolders({""});
    EXPECT_EQ(Gather(1, nullptr), (Outcome{-1, kUntouched})) << "the hidden list needs a parent";
    EXPECT_FALSE(HostFileExists(kListFile));
    EXPECT_EQ(Gather(1, GetDesktopWindow()), (Outcome{-2, kUntouched})) << "the desktop window will do";
    EXPECT_EQ(ListedFolders(), (std::vector<std::string>{""}));
}

}  // namespace
