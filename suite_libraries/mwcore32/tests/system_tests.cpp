// The suite database, the boot drive, the registry-tracking setting and restarting.
#include <string>
#include <utility>
#include <vector>

#include "mwcore_test.h"

namespace mwcore_test {
namespace {

class SystemTest : public MwCoreTest {};

using Entries = std::vector<std::pair<std::string, std::string>>;

// Appends an entry to the list that lParam points to. A nonzero answer continues the walk; the
// limit of 100 ends one that would otherwise run on.
BOOL CALLBACK CollectEntry(LPCSTR lpszName, LPCSTR lpszValue, LPARAM lParam) {
    auto* entries = reinterpret_cast<Entries*>(lParam);
    entries->emplace_back(lpszName, lpszValue);
    return entries->size() < 100;
}

// Stores the entry before counting, so the second one is kept although the answer to it is FALSE.
BOOL CALLBACK StopAfterTwo(LPCSTR lpszName, LPCSTR lpszValue, LPARAM lParam) {
    CollectEntry(lpszName, lpszValue, lParam);
    return reinterpret_cast<Entries*>(lParam)->size() < 2;
}

TEST_F(SystemTest, TheDatabaseCallsBackOncePerEntryOfTheSectionInFileOrder) {
    const std::string database = std::string(kProgramDirectory) + "\\" + MW_SUITE_DATABASE_NAME;
    // The section mixes in a comment, a blank line, an indented name and a name with a value.
    // Three entries must remain, with the blanks gone around names, values and the equals sign,
    // and OTHER.CFG left out.
    WriteHostFile(database,
                  "[Track Network]\r\nNET.CFG\r\n; a comment\r\n\r\n  STARTNET.BAT  \r\nNWCLIENT.INI = kept\r\n"
                  "[Other]\r\nOTHER.CFG\r\n");
    Entries entries;
    // The section name differs in case from the file and must still match.
    EXPECT_EQ(
        MwEnumDatabaseSection(database.c_str(), "track network", CollectEntry, reinterpret_cast<LPARAM>(&entries)), 3);
    EXPECT_EQ(entries, (Entries{{"NET.CFG", ""}, {"STARTNET.BAT", ""}, {"NWCLIENT.INI", "kept"}}));

    entries.clear();
    // The count includes the entry at which the callback stopped, hence 2 and not 1.
    EXPECT_EQ(
        MwEnumDatabaseSection(database.c_str(), "Track Network", StopAfterTwo, reinterpret_cast<LPARAM>(&entries)), 2);
    EXPECT_EQ(entries.size(), 2u) << "the callback stops the walk";

    entries.clear();
    // A missing section and a missing file look alike to the caller: 0, and no callback.
    EXPECT_EQ(MwEnumDatabaseSection(database.c_str(), "Missing", CollectEntry, reinterpret_cast<LPARAM>(&entries)), 0);
    EXPECT_EQ(MwEnumDatabaseSection("C:\\NONE\\Mendwell.DB1", "Track Network", CollectEntry,
                                    reinterpret_cast<LPARAM>(&entries)),
              0);
    EXPECT_TRUE(entries.empty());
}

TEST_F(SystemTest, TheBootDriveIsCAndDriveNumbersCountFromA) {
    EXPECT_EQ(MwGetBootDrive(), 3);
    EXPECT_EQ(MwDriveLetter(MwGetBootDrive()), 'C');
    EXPECT_EQ(MwDriveLetter(1), 'A');
    EXPECT_EQ(MwDriveLetter(26), 'Z');
    // Numbers outside 1 to 26 have no letter and give 0.
    EXPECT_EQ(MwDriveLetter(0), 0);
    EXPECT_EQ(MwDriveLetter(27), 0);
}

TEST_F(SystemTest, TheRegistryIsTrackedUnlessTheSuitesSettingSaysNo) {
    const std::string settings = "C:\\WINDOWS\\" MW_SUITE_SETTINGS_NAME;
    EXPECT_TRUE(MwMayTrackRegistry()) << "without mendwell.ini";
    // The last case has the file but not the section, and tracking stays on; of these texts just
    // the explicit 0 turns it off.
    const std::pair<const char*, BOOL> cases[] = {
        {"[Timeloom]\r\nTrackRegistry=0\r\n", FALSE},
        {"[Timeloom]\r\nTrackRegistry=1\r\n", TRUE},
        {"[Notifications]\r\nLog File Dir=C:\\DATA\r\n", TRUE},
    };
    for (const auto& [text, tracked] : cases) {
        WriteHostFile(settings, text);
        EXPECT_EQ(MwMayTrackRegistry(), tracked) << text;
    }
}

TEST_F(SystemTest, ARestartWithoutASessionEndsTheProgram) {
    // The call ends its process, so it runs in a child. Status 0 shows that it never returned,
    // since returning would give 7.
    int status = RunChild([] {
        MwRestartWindows();
        return 7;  // only when the call came back
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace mwcore_test
