// TIMELOOM.EXE on one snapshot's components: how each compares with the file now, and
// what changed in a file or in the registry.
#include <win32/win32.h>

#include "testing/change_log_writer.h"
#include "timeloom_machine.h"

namespace timeloom_test {
namespace {

class TimeloomComponentTest : public TimeloomMachine {};

TEST_F(TimeloomComponentTest, ShowTellsWhetherEachFileIsUnchangedDiffersOrWasMissing) {
    ASSERT_EQ(Take(), 1u);
    // The DOS date 0x246F holds year 18 counted from 1980, month 3 and day 15, and the time 0x6000
    // holds hour 12 with no minutes: the 03/15/1998 12:00 PM of the first line below.
    StampSnapshot(1, 0x246F, 0x6000);
    // Only this file changes after the snapshot, so just one row may read "differs".
    ChangeFile(kWinIni, "[windows]\r\nload=NOTEPAD.EXE\r\n");
    w95::HostCommandResult show = Timeloom({"show", "1"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    // NET.CFG was not there to be copied: its date and time are 0, which print as blanks, and its
    // state is told without a comparison.
    EXPECT_EQ(show.out,
              "Snapshot 1  03/15/1998  12:00 PM  Initial Settings\n"
              "\n"
              "Name              Directory     Date        Time      State\n"
              "CONFIG.SYS        C:\\           03/15/1998  12:00 PM  unchanged\n"
              "MSDOS.SYS         C:\\           03/15/1998  12:00 PM  unchanged\n"
              "AUTOEXEC.BAT      C:\\           03/15/1998  12:00 PM  unchanged\n"
              "WIN.INI           C:\\WINDOWS\\   03/15/1998  12:00 PM  differs\n"
              "SYSTEM.INI        C:\\WINDOWS\\   03/15/1998  12:00 PM  unchanged\n"
              "Windows Registry  C:\\WINDOWS\\   03/15/1998  12:00 PM  unchanged\n"
              "NET.CFG           C:\\NWCLIENT\\                        missing\n");
}

TEST_F(TimeloomComponentTest, DiffListsTheLinesOfAFileAsTheTextViewerDoes) {
    ASSERT_EQ(Take(), 1u);
    // One line is altered and one is added at the end, to show both cases: an altered line appears
    // as "-" with the old text and then "+" with the new, an added one as "+" alone.
    ChangeFile(kWinIni,
               "[windows]\r\nload=NOTEPAD.EXE\r\nrun=\r\n\r\n[Desktop]\r\nWallpaper=(None)\r\nTileWallpaper=1\r\n");
    // The name is given in small letters on purpose; it must still find WIN.INI.
    w95::HostCommandResult diff = Timeloom({"diff", "1", "win.ini"});
    EXPECT_EQ(diff.exitCode, 0) << diff.err;
    EXPECT_EQ(diff.out,
              "WIN.INI  03/15/1998  12:00 PM\n"
              "  [windows]\n"
              "- load=\n"
              "+ load=NOTEPAD.EXE\n"
              "  run=\n"
              "  \n"
              "  [Desktop]\n"
              "  Wallpaper=(None)\n"
              "+ TileWallpaper=1\n");

    // Named by its full path; once the file is gone, the snapshot's lines alone.
    ASSERT_TRUE(DeleteFileA(kWinIni));
    w95::HostCommandResult gone = Timeloom({"diff", "1", kWinIni});
    EXPECT_EQ(gone.exitCode, 0) << gone.err;
    // With nothing to compare against, no line carries a mark. The empty line is printed here as
    // one blank after the margin of two, where the comparison above prints the margin alone.
    EXPECT_EQ(gone.out,
              "WIN.INI  03/15/1998  12:00 PM\n"
              "The file no longer exists; the lines the snapshot kept:\n"
              "  [windows]\n"
              "  load=\n"
              "  run=\n"
              "   \n"
              "  [Desktop]\n"
              "  Wallpaper=(None)\n");
}

TEST_F(TimeloomComponentTest, DiffListsTheRegistryChangesAsTheRegistryViewerDoes) {
    // The first snapshot starts the group with a full copy of the registry, so that the second one
    // holds the logged changes that this test reads.
    ASSERT_EQ(Take(), 1u);
    const std::string users = "HKEY_USERS\\.DEFAULT\\Halcyra";
    const std::string machine = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Halcyra";
    {
        // The writer has a block of its own, so that it is stopped and gone before the second
        // snapshot takes the log.
        w95::ChangeLogWriter log("C:\\WINDOWS\\Vadidi.Ini");
        log.CreateKey(users);
        // An empty name means the key's default value, which is listed as "Default".
        log.CreateValue(users, "", w95::RegData::String("text"));
        log.ModifyValue(users, "Mode", w95::RegData::String("a"), w95::RegData::String("b"));
        // The key of this value is itself neither created nor deleted, so its line below appears
        // without a mark, only to head the value.
        log.DeleteValue(machine, "Colour", w95::RegData::String("blue"));
        log.DeleteKey(machine + "\\Old");
        log.Stop();
    }
    ASSERT_EQ(Take(), 2u);
    w95::HostCommandResult diff = Timeloom({"diff", "2", kRegistryName});
    EXPECT_EQ(diff.exitCode, 0) << diff.err;
    std::vector<std::string> lines = Lines(diff.out);
    ASSERT_FALSE(lines.empty());
    // sizeof counts the closing zero, so 17 - 1 leaves the 16 characters of the name. The date and
    // time after it are left out, as this test does not set them.
    EXPECT_EQ(lines[0].substr(0, sizeof "Windows Registry" - 1), kRegistryName);
    // All remaining lines must match in order: "+" for created, "~" for modified with old and new
    // data, "-" for deleted.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), (std::vector<std::string>{
                                                                            "+ " + users,
                                                                            "+     Default = text",
                                                                            "~     Mode = a -> b",
                                                                            "  " + machine,
                                                                            "-     Colour = blue",
                                                                            "- " + machine + "\\Old",
                                                                        }));

    // The first snapshot of a group holds the whole registry, and no change.
    w95::HostCommandResult none = Timeloom({"diff", "1", kRegistryName});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    // Only the last line is checked, since a heading with the date comes before it.
    EXPECT_EQ(Lines(none.out).back(),
              "There was no change in the Windows Registry at the time of taking this snapshot.");
}

TEST_F(TimeloomComponentTest, DiffOfAFileTheSnapshotDidNotFindIsRefused) {
    ASSERT_EQ(Take(), 1u);
    // NET.CFG has a row in the snapshot although the file was absent, so the name is found and the
    // refusal concerns its missing contents.
    w95::HostCommandResult missing = Timeloom({"diff", "1", "NET.CFG"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "timeloom: File was not available at the time of taking the snapshot.\n");

    // A name without any row is a different error, which sends the user to the list of names; both
    // exit with 1.
    w95::HostCommandResult unknown = Timeloom({"diff", "1", "NOFILE.INI"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err, "timeloom: snapshot 1 holds no file named NOFILE.INI (TIMELOOM show 1 lists them)\n");
}

}  // namespace
}  // namespace timeloom_test
