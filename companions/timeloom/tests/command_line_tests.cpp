// TIMELOOM.EXE's command line: its help, its errors and their exit codes, and where it
// finds the data directory.
#include <fstream>

#include "timeloom_machine.h"

namespace timeloom_test {
namespace {

class TimeloomCommandLineTest : public TimeloomMachine {};

TEST_F(TimeloomCommandLineTest, HelpListsTheCommands) {
    w95::HostCommandResult help = Timeloom({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the help opens with this line.
    EXPECT_EQ(help.out.rfind("usage: TIMELOOM [--yes] COMMAND [ARGUMENTS...]\n", 0), 0u) << help.out;
    // The line break and two blanks before each command, and the blank after it, tie the match to
    // an entry of the command list; the same word inside a sentence does not count.
    for (const char* command : {"list", "show ID", "diff ID NAME", "take [--new-group]", "preserve ID...",
                                "describe ID TEXT", "delete ID...", "keep [N]", "restore ID [NAME]"})
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    EXPECT_NE(help.out.find("\n  --new-group  "), std::string::npos) << "the way on after a lost backup";
    // Help asked for after a command word gives the same text, and delete does not complain about
    // its missing ID.
    EXPECT_EQ(Timeloom({"delete", "-h"}).out, help.out);

    w95::HostCommandResult nothing = Timeloom({});
    // Without any words the same text goes to the error stream with exit code 2, so that output
    // stays empty for whoever reads it.
    EXPECT_EQ(nothing.exitCode, 2);
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(nothing.err, help.out);
}

TEST_F(TimeloomCommandLineTest, WrongCommandLinesAreClearErrors) {
    // Snapshot 1 must exist, so that "preserve 1 99" has a good ID before the bad one.
    ASSERT_EQ(Take(), 1u);
    // Ends the errors about the command line itself, which exit with 2. A well-formed ID that the
    // list does not show exits with 1 and points to the list instead. 4294967296 is one more than
    // a DWORD holds, so it must be refused as no ID and not wrap round to 0.
    const std::string more = " (TIMELOOM --help lists the commands)\n";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"frob"}, 2, "timeloom: unknown command 'frob'" + more},
        {{"--frob", "list"}, 2, "timeloom: unknown option '--frob'" + more},
        {{"show"}, 2, "timeloom: show is used as: TIMELOOM show ID" + more},
        {{"list", "1"}, 2, "timeloom: list is used as: TIMELOOM list" + more},
        {{"show", "one"}, 2, "timeloom: 'one' is not a snapshot ID" + more},
        {{"preserve", "1", "-2"}, 2, "timeloom: '-2' is not a snapshot ID" + more},
        {{"delete", "4294967296"}, 2, "timeloom: '4294967296' is not a snapshot ID" + more},
        {{"show", "99"}, 1, "timeloom: there is no snapshot 99 (TIMELOOM list shows the snapshots)\n"},
        {{"preserve", "1", "99"}, 1, "timeloom: there is no snapshot 99 (TIMELOOM list shows the snapshots)\n"},
    };
    for (const Case& c : cases) {
        w95::HostCommandResult result = Timeloom(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
        EXPECT_EQ(result.out, "") << c.args[0];
        // The whole text is compared, so a second message after the first would fail here too.
        EXPECT_EQ(result.err, c.err);
    }
    // Nothing was changed on the way: snapshot 1 is still preserved.
    EXPECT_NE(Timeloom({"list"}).out.find(" PG "), std::string::npos);
}

TEST_F(TimeloomCommandLineTest, QuotedWordsAndWordsAfterTheEndOfOptionsAreArguments) {
    ASSERT_EQ(Take(), 1u);
    // After "--" even words that look like options belong to the description, and the separate
    // words are joined with one blank.
    w95::HostCommandResult described = Timeloom({"describe", "--", "1", "--yes", "-h"});
    EXPECT_EQ(described.exitCode, 0) << described.err;
    EXPECT_EQ(described.out, "Snapshot 1 is described \"--yes -h\".\n");
    // A word with blanks comes quoted, and a backslash before its closing quote stays.
    w95::HostCommandResult quoted = Timeloom({"describe", "1", "Backup of  C:\\My Files\\"});
    // The two blanks before the path survive, because a quoted word is one argument and is not
    // split and joined again.
    EXPECT_EQ(quoted.out, "Snapshot 1 is described \"Backup of  C:\\My Files\\\".\n");
}

TEST_F(TimeloomCommandLineTest, TheDataDirectoryIsTheOneMendwellIniNames) {
    // The directory is made under its full name, while the INI file names it without the closing
    // backslash; both spellings must lead to the same place.
    PrepareDataDirectory("C:\\QVDATA\\");
    WriteHostFile("C:\\WINDOWS\\Mendwell.INI", "[Notifications]\r\nLog File Dir=C:\\QVDATA\r\n");
    ASSERT_EQ(Take(), 1u);
    EXPECT_TRUE(HostFileExists("C:\\QVDATA\\00000001.QVS\\QVCOMP.DAT"));
    // The usual directory must stay untouched, or the entry in the INI file was not followed.
    EXPECT_FALSE(HostFileExists(std::string(kDataDir) + "00000001.QVS"));

    // This directory is not prepared, so even list, which changes nothing, has to stop.
    WriteHostFile("C:\\WINDOWS\\Mendwell.INI", "[Notifications]\r\nLog File Dir=C:\\NODATA\\\r\n");
    w95::HostCommandResult invalid = Timeloom({"list"});
    // 1 and not 2, since the command line itself is in order.
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.err,
              "timeloom: The Timeloom data directory 'C:\\NODATA\\' is invalid.\n\nTimeloom requires a valid data "
              "directory for it to function properly.\nReinstall Mendwell to fix this problem.\n");
}

}  // namespace
}  // namespace timeloom_test
