// Snapshots taken by a program of the installed suite, which finds qvfolder.ini beside
// QVCOMP32 in its program directory and so can name installed and removed programs.
#include <filesystem>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "testing/host_command.h"
#include "take_snapshot_test.h"

namespace fs = std::filesystem;

namespace qvcomp_test {
namespace {

// Runs the snapshot program from inside the program directory, once per table row, and compares
// its printed line with the expected one. The fixture puts the program and the suite's DLLs side
// by side, and RunTake starts one run and returns its first output line. The rows form a chain:
// the snapshots, changed files and folders that one row leaves behind are the state the next row
// starts from, so their order matters. After the last row the test checks how many snapshots share
// each stored backup and that the current copies match the live files.
constexpr const char* kProgramDirectory = "C:\\Program Files\\Mendwell";
constexpr const char* kPrograms = "C:\\WINDOWS\\Start Menu\\Programs";

class InstalledTakeSnapshotTest : public TakeSnapshotTest {
protected:
    void SetUp() override {
        TakeSnapshotTest::SetUp();
        const fs::path program = HostPath(kProgramDirectory);
        fs::create_directories(program);
        // Without options copy_file throws when the target exists, so this relies on a program
        // directory that holds no such file yet.
        fs::copy_file(TAKE_SNAPSHOT_PROGRAM, program / "TAKESNAP.EXE");
        // The extension is compared with its case, so a file ending in ".dll" would not be copied.
        for (const auto& entry : fs::directory_iterator(BuildDir() + "/suite"))
            if (entry.path().extension() == ".DLL") fs::copy_file(entry.path(), program / entry.path().filename());
    }

    // "DUE CODE DESCRIPTION" of one decision against `previous`, taking `id` when due.
    std::string RunTake(DWORD previous, DWORD id) {
        w95::HostCommandResult result = w95::RunW95({"run", Root(), std::string(kProgramDirectory) + "\\TAKESNAP.EXE",
                                                     kDataDir, std::to_string(previous), std::to_string(id)});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Output without a line break is kept whole, since find then gives npos.
        std::string line = result.out.substr(0, result.out.find('\n'));
        return line;
    }
};

TEST_F(InstalledTakeSnapshotTest, EachSnapshotSaysWhatChangedIncludingProgramsInstalledAndRemoved) {
    const std::string paint = std::string(kPrograms) + "\\Halcyra Paint";
    const std::string longName = "A Program Whose Folder Name Is Far Too Long For Any Description";
    struct Step {
        const char* what;
        std::vector<std::string> changed;
        std::vector<std::string> madeFolders;
        std::vector<std::string> removedFolders;
        std::string outcome;
    };
    // Row four makes a folder but is not due; row five then reports that folder ahead of its
    // changed WIN.INI, so a run that is not due must leave the folder unreported for later. In the
    // last row "Installed " takes 10 characters and leaves 49 for the name, 59 in all.
    const Step steps[] = {
        {"the first snapshot", {}, {}, {}, "1 4201 Initial Settings"},
        {"nothing changed", {}, {}, {}, "0 4202 "},
        {"a changed file; the folder list is new", {"C:\\WINDOWS\\WIN.INI"}, {}, {}, "1 4201 Changes in WIN.INI"},
        {"a new folder and nothing changed", {}, {paint}, {}, "0 4202 "},
        {"a changed file and an installed program", {"C:\\WINDOWS\\WIN.INI"}, {}, {}, "1 4201 Installed Halcyra Paint"},
        {"a removed program", {"C:\\WINDOWS\\SYSTEM.INI"}, {}, {paint}, "1 4201 Removed Halcyra Paint"},
        {"a long folder name is cut at 59 characters",
         {"C:\\CONFIG.SYS"},
         {std::string(kPrograms) + "\\" + longName},
         {},
         "1 4201 Installed " + longName.substr(0, 49)},
    };
    // Number of the last snapshot taken. A run that is not due leaves it alone, so the seven rows
    // take snapshots 1 to 5 and the next run tries the same number again.
    DWORD previous = 0;
    for (const Step& step : steps) {
        for (const std::string& path : step.changed) Change(path);
        for (const std::string& folder : step.madeFolders) ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        for (const std::string& folder : step.removedFolders) ASSERT_TRUE(RemoveDirectoryA(folder.c_str()));
        std::string outcome = RunTake(previous, previous + 1);
        EXPECT_EQ(outcome, step.outcome) << step.what;
        // An empty line is harmless here, because indexing a string at its size gives a null
        // character.
        if (outcome[0] == '1') ++previous;
    }
    // Each changed file's backup is shared by the snapshots after it until it changes again.
    struct Share {
        DWORD snapshot;
        DWORD object;
        WORD count;
    };
    // For one object the counts add up to the five snapshots: WIN.INI has one backup for snapshot
    // 1, one for 2, and one shared by 3, 4 and 5.
    const Share shares[] = {
        {1, 5, 1}, {2, 5, 1}, {3, 5, 3},  // WIN.INI, changed for snapshots 2 and 3
        {1, 6, 3}, {4, 6, 2},             // SYSTEM.INI, changed for snapshot 4
        {1, 3, 4}, {5, 3, 1},             // CONFIG.SYS, changed for snapshot 5
    };
    for (const Share& share : shares)
        EXPECT_EQ(BackupCount(share.snapshot, share.object), share.count) << share.snapshot << " " << share.object;
    EXPECT_EQ(ReadHostFile("C:\\QVDATA\\CURRENT\\WIN.INI"), ReadHostFile("C:\\WINDOWS\\WIN.INI"));
    EXPECT_EQ(ReadHostFile("C:\\QVDATA\\CURRENT\\CONFIG.SYS"), ReadHostFile("C:\\CONFIG.SYS"));
}

}  // namespace
}  // namespace qvcomp_test
