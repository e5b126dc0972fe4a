// TIMELOOM.EXE restoring: a whole snapshot at once, one file after the question and with
// the restart that follows, the refusals, and a restore of the registry that a restart
// of Windows interrupts, which the next start of the program finishes, once.
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include <win32/win32.h>

#include "testing/cut_point.h"
#include "testing/registry_step.h"
#include "testing/ui_session.h"
#include "testing/wait_for.h"
#include "timeloom_machine.h"

namespace timeloom_test {
namespace {

// TrackFilesOnly writes this same directory into Mendwell.INI without the final backslash, so the
// two must be changed together.
constexpr const char* kOtherDataDir = "C:\\QVDATA\\";
// Tests look for this line at the very start of a command's output, and also in the session's
// journal.
constexpr const char* kFinished = "Finished the restore that waited for the restart of Windows.\n";
const std::string kQuestionLine =
    "MessageBox program=\"TIMELOOM.EXE\" caption=\"Timeloom - Confirm\" text=\"Timeloom will put this file back as "
    "it was when the snapshot was taken, and then restart Windows. Save your work and close other programs before "
    "you proceed.\" icon=question buttons=\"OK\",\"Cancel\" default=\"OK\" answer=";
// Nothing follows "buttons=": the notice has no buttons and therefore no answer to record.
const std::string kNoticeLine =
    "ModelessDialog program=\"TIMELOOM.EXE\" id=0 caption=\"\" text=\"Timeloom has finished restoring.  If your "
    "computer does not restart automatically, turn off your computer and then turn it back on.\" buttons=";
// Expected where no session is running. It goes to standard error while the restore itself still
// counts as done.
const std::string kNoRestart =
    "timeloom: Windows could not be restarted (error 1312); restart it for the restored file to take effect\n";

// The tests start from one of two states: files alone, which are restored without a restart, or a
// group of registry snapshots, whose restore needs a restart and a second start of the program.
class TimeloomRestoreTest : public TimeloomMachine {
protected:
    // The data directory of mendwell.ini, whose tracked set leaves the registry out.
    void TrackFilesOnly() {
        // Must be called before the first take, so that all snapshots of the test go to the same
        // directory.
        WriteHostFile("C:\\WINDOWS\\Mendwell.INI",
                      "[Notifications]\r\nLog File Dir=C:\\QVDATA\r\n\r\n[Timeloom]\r\nTrackRegistry=0\r\n");
        PrepareDataDirectory(kOtherDataDir);
    }
    // The default text tells a mark that is absent from one that is empty. The profile call reads
    // WIN.INI, so the mark goes and comes with that file's text.
    static std::string RestartMark() {
        CHAR szMark[16] = "";
        GetProfileStringA("Timeloom", "Restart Mode", "<missing>", szMark, sizeof szMark);
        return szMark;
    }
    // Snapshots 1 (the whole registry), 2 and 3 (its changes, "Step" 2 and 3) of one
    // group, each with its own WIN.INI; the live registry and WIN.INI have moved on since.
    void TakeRegistryGroup() {
        // The changes set a value of a key that the whole registry holds.
        HKEY hKey;
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, w95::kRegistryStepKey, &hKey), ERROR_SUCCESS);
        RegCloseKey(hKey);
        ASSERT_EQ(Take(), 1u);
        // The step written is also the ID of the snapshot that records it, so a registry step of
        // "3" means the state of snapshot 3.
        for (int step = 2; step <= 3; ++step) {
            w95::SetRegistryStep(std::to_string(step));
            ChangeFile(kWinIni, "[windows]\r\nrun=\r\nstep=" + std::to_string(step) + "\r\n");
            ASSERT_EQ(Take(), static_cast<DWORD>(step));
        }
        // Must be read before the change below. It has an empty run line and no restart mark, so
        // comparing with it later shows that both additions are gone.
        m_winIniAt3 = ReadHostFile(kWinIni);
        // "later" is in none of the snapshots, so it shows whether a restore touched the live
        // registry.
        w95::SetRegistryStep("later");
        ChangeFile(kWinIni, "[windows]\r\nrun=\r\nstep=later\r\n");
    }
    // Restoring snapshot 3 puts its files back and the registry of snapshot 1, which
    // restarts Windows: no session runs, so the restart ends the program, and the
    // changes of snapshots 2 and 3 wait for its next start.
    void InterruptRestoreOfSnapshot3() {
        TakeRegistryGroup();
        w95::HostCommandResult restore = Timeloom({"restore", "3"});
        ASSERT_EQ(restore.exitCode, 0) << restore.err;
        // The restart ends the program before it prints a result, hence the empty output along
        // with exit code 0.
        ASSERT_EQ(restore.out, "");
        // Snapshot 1 was taken when the key existed but had no value yet. A missing value
        // therefore shows that its registry is in place and that the changes of 2 and 3 are still
        // to come.
        ASSERT_EQ(w95::RegistryStep(), "<missing>");
        ASSERT_EQ(RestartMark(), "1");
    }

    std::string m_winIniAt3;
};

TEST_F(TimeloomRestoreTest, ASnapshotOfFilesIsPutBackAtOnceWithoutAQuestion) {
    TrackFilesOnly();
    w95::UiSession ui(Root());
    ASSERT_EQ(Take(), 1u);
    const std::string winIniAt1 = ReadHostFile(kWinIni);
    const std::string systemIniAt1 = ReadHostFile(kSystemIni);
    ChangeFile(kWinIni, "[windows]\r\nrun=CLOCK.EXE\r\n");
    ChangeFile(kSystemIni, "[boot]\r\nshell=PROGMAN.EXE\r\n");
    ASSERT_EQ(Take(), 2u);
    const std::string winIniAt2 = ReadHostFile(kWinIni);
    // A third state, different from both snapshots, so that neither restore can pass by leaving
    // the files as they are.
    ChangeFile(kWinIni, "[windows]\r\nrun=NOTEPAD.EXE\r\n");
    ChangeFile(kSystemIni, "[boot]\r\nshell=WINFILE.EXE\r\n");

    w95::HostCommandResult first = Timeloom({"restore", "1"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "Restored snapshot 1.\n");
    EXPECT_EQ(first.err, "");
    // Byte for byte: no run line and no restart mark were added to WIN.INI.
    EXPECT_EQ(ReadHostFile(kWinIni), winIniAt1);
    EXPECT_EQ(ReadHostFile(kSystemIni), systemIniAt1);
    EXPECT_FALSE(HostFileExists(kMissingFile)) << "a file the snapshot did not find stays missing";
    // DETECT.INI and QVRSTART.DAT play a part in restores of the registry; one of files alone must
    // create neither.
    EXPECT_FALSE(HostFileExists(std::string(kProgramDir) + "\\DETECT.INI"));
    EXPECT_FALSE(HostFileExists(std::string(kOtherDataDir) + "QVRSTART.DAT"));
    EXPECT_TRUE(ui.JournalLines().empty());

    // Going back to snapshot 1 has not used up the later one: the program can still go forward to
    // 2.
    EXPECT_EQ(Timeloom({"restore", "2"}).out, "Restored snapshot 2.\n");
    EXPECT_EQ(ReadHostFile(kWinIni), winIniAt2);
}

TEST_F(TimeloomRestoreTest, OneFileIsPutBackAfterTheQuestionAndThenWindowsRestarts) {
    w95::UiSession ui(Root());
    ASSERT_EQ(Take(), 1u);
    const std::string winIniAt1 = ReadHostFile(kWinIni);
    const std::string systemIniAt1 = ReadHostFile(kSystemIni);
    const std::string changed = "[windows]\r\nrun=CLOCK.EXE\r\n";
    ChangeFile(kWinIni, changed);
    ChangeFile(kSystemIni, "[boot]\r\nshell=PROGMAN.EXE\r\n");

    ui.UseScript("on messagebox caption=\"Timeloom - Confirm\"\n    press Cancel\n");
    w95::HostCommandResult cancelled = Timeloom({"restore", "1", "WIN.INI"});
    EXPECT_EQ(cancelled.exitCode, 1);
    EXPECT_EQ(cancelled.out, "");
    EXPECT_EQ(cancelled.err, "timeloom: nothing was restored\n");
    EXPECT_EQ(ReadHostFile(kWinIni), changed);
    // The journal is compared as a whole, so a notice after a cancelled restore would fail here.
    EXPECT_EQ(ui.JournalLines(), (std::vector<std::string>{kQuestionLine + "\"Cancel\" by=rule:1"}));

    // No session runs here, so the restart cannot be asked for.
    ui.UseScript("on messagebox caption=\"Timeloom - Confirm\"\n    press OK\n");
    // The name is given in lower case, yet the output shows it in capitals: the match ignores
    // case, and the message does not repeat what was typed.
    w95::HostCommandResult restored = Timeloom({"restore", "1", "win.ini"});
    // The file is back, so the exit code is 0 even though the restart could not be had; only
    // standard error tells of it.
    EXPECT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(restored.out, "Restored WIN.INI of snapshot 1.\n");
    EXPECT_EQ(restored.err, kNoRestart);
    EXPECT_EQ(ReadHostFile(kWinIni), winIniAt1);
    EXPECT_EQ(ReadHostFile(kSystemIni), "[boot]\r\nshell=PROGMAN.EXE\r\n") << "only the file named is restored";
    EXPECT_EQ(ui.JournalLines(), (std::vector<std::string>{kQuestionLine + "\"Cancel\" by=rule:1",
                                                           kQuestionLine + "\"OK\" by=rule:1", kNoticeLine}));

    // --yes answers the question beforehand; the notice is still shown.
    w95::HostCommandResult yes = Timeloom({"--yes", "restore", "1", kSystemIni});
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_EQ(yes.out, "Restored SYSTEM.INI of snapshot 1.\n");
    EXPECT_EQ(ReadHostFile(kSystemIni), systemIniAt1);
    EXPECT_EQ(ui.LastJournalLine(), kNoticeLine);
    // The three entries from before plus one notice: the question answered by --yes leaves no
    // entry.
    EXPECT_EQ(ui.JournalLines().size(), 4u);
}

TEST_F(TimeloomRestoreTest, InARunningSessionRestoringOneFileRestartsWindowsByForce) {
    ASSERT_EQ(Take(), 1u);
    const std::string winIniAt1 = ReadHostFile(kWinIni);
    ChangeFile(kWinIni, "[windows]\r\nrun=CLOCK.EXE\r\n");
    // With a session running, the restart can be carried out, unlike in the test before; standard
    // error stays empty below.
    w95::HostCommandResult boot = W95("boot");
    ASSERT_EQ(boot.exitCode, 0) << boot.err << Journal();

    w95::HostCommandResult restored = Timeloom({"--yes", "restore", "1", "WIN.INI"});
    EXPECT_EQ(restored.out, "Restored WIN.INI of snapshot 1.\n");
    EXPECT_EQ(restored.err, "");
    EXPECT_EQ(ReadHostFile(kWinIni), winIniAt1);
    // The restart may go on after the command has returned, so the journal is polled until the
    // second boot appears.
    ASSERT_TRUE(w95::WaitFor([this] { return Journal().find("boot 2 of") != std::string::npos; })) << Journal();
    // Shut down, restart, without asking the programs.
    EXPECT_NE(Journal().find("restart asked (flags 7)"), std::string::npos) << Journal();
}

TEST_F(TimeloomRestoreTest, AFileTheSnapshotDidNotFindIsRefusedAndWrongNamesAreErrors) {
    w95::UiSession ui(Root());
    ASSERT_EQ(Take(), 1u);
    // This hint ends only the messages about a wrong command line.
    const std::string more = " (TIMELOOM --help lists the commands)\n";
    const std::string missing =
        "timeloom: NET.CFG: This file did not exist when the snapshot was taken, so there is nothing to restore.\n";
    // Exit code 1 stands for a proper command that cannot be carried out, 2 for a command line
    // that is wrong in itself: an ID that is no number, none at all, or an argument too many.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"restore", "1", "NET.CFG"}, 1, missing},
        {{"--yes", "restore", "1", kMissingFile}, 1, missing},
        {{"restore", "1", "NOFILE.INI"},
         1,
         "timeloom: snapshot 1 holds no file named NOFILE.INI (TIMELOOM show 1 lists them)\n"},
        {{"restore", "2"}, 1, "timeloom: there is no snapshot 2 (TIMELOOM list shows the snapshots)\n"},
        {{"restore", "2", "WIN.INI"}, 1, "timeloom: there is no snapshot 2 (TIMELOOM list shows the snapshots)\n"},
        {{"restore", "one"}, 2, "timeloom: 'one' is not a snapshot ID" + more},
        {{"restore"}, 2, "timeloom: restore is used as: TIMELOOM restore ID [NAME]" + more},
        {{"restore", "1", "WIN.INI", "SYSTEM.INI"},
         2,
         "timeloom: restore is used as: TIMELOOM restore ID [NAME]" + more},
    };
    for (const Case& c : cases) {
        w95::HostCommandResult result = Timeloom(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back();
        EXPECT_EQ(result.out, "") << c.args.back();
        EXPECT_EQ(result.err, c.err);
    }
    // No script answers here, so these checks must come before the question. The first two cases
    // name a file that the snapshot knows but did not find, and they are refused with or without
    // --yes.
    EXPECT_TRUE(ui.JournalLines().empty()) << "nothing was asked";
    EXPECT_FALSE(HostFileExists(kMissingFile));
}

TEST_F(TimeloomRestoreTest, TheNextStartFinishesARestoreThatARestartInterrupted) {
    InterruptRestoreOfSnapshot3();
    // Snapshot 3's WIN.INI is back, with the run line that starts the program again.
    EXPECT_NE(ReadHostFile(kWinIni).find("step=3"), std::string::npos);
    // This reads the run line through the same profile call a Windows program would use, not by
    // searching the text of the file.
    CHAR szRunLine[256] = "";
    GetProfileStringA("windows", "run", "", szRunLine, sizeof szRunLine);
    EXPECT_EQ(std::string(szRunLine), std::string(kShortProgramDir) + "\\timeloom.exe");

    // As the run line starts it: without a command.
    w95::HostCommandResult finished = Timeloom({});
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    EXPECT_EQ(finished.out, kFinished);
    EXPECT_EQ(finished.err, "");
    // The waiting changes were applied on top of the registry of snapshot 1, ending with those of
    // snapshot 3.
    EXPECT_EQ(w95::RegistryStep(), "3");
    EXPECT_EQ(RestartMark(), "<missing>");
    EXPECT_EQ(ReadHostFile(kWinIni), m_winIniAt3) << "the run line and the mark are gone again";

    // Nothing waits any more: a command runs at once, and no command is a wrong command line.
    w95::HostCommandResult list = Timeloom({"list"});
    EXPECT_EQ(list.exitCode, 0);
    // The output must begin with the heading of the list. If the restore were finished a second
    // time, its message would stand there instead.
    EXPECT_EQ(list.out.rfind("ID  ", 0), 0u) << list.out;
    // The same empty command line returned 0 above. Starting without a command is accepted only
    // while there is something to finish.
    EXPECT_EQ(Timeloom({}).exitCode, 2);
}

TEST_F(TimeloomRestoreTest, OfCopiesStartedTogetherOneFinishesTheRestoreAndTheOthersThenRunTheirCommands) {
    InterruptRestoreOfSnapshot3();
    std::vector<std::future<w95::HostCommandResult>> copies;
    // The async policy gives each copy its own thread. Deferred calls would run one after another
    // inside get, and the copies would never compete.
    for (int i = 0; i < 4; ++i) copies.push_back(std::async(std::launch::async, [this] { return Timeloom({"list"}); }));
    int nFinished = 0;
    for (auto& copy : copies) {
        w95::HostCommandResult result = copy.get();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The copy that finishes the restore says so first and then runs its own command. With
        // that line taken off, all four outputs must begin with the heading of the list.
        if (result.out.rfind(kFinished, 0) == 0) {
            ++nFinished;
            result.out.erase(0, std::string(kFinished).size());
        }
        EXPECT_EQ(result.out.rfind("ID  ", 0), 0u) << result.out;
    }
    // None would mean the restore is still waiting, and two that its changes were applied twice.
    EXPECT_EQ(nFinished, 1);
    EXPECT_EQ(w95::RegistryStep(), "3");
    EXPECT_EQ(RestartMark(), "<missing>");
}

TEST_F(TimeloomRestoreTest, ARunLineLeftByARestoreCutBeforeItBeganIsTakenOutAtTheNextStartAndSaidSo) {
    TakeRegistryGroup();
    {
        // Killed once WIN.INI holds the run line, before the restart mark is written.
        w95::ScopedCut cut({"rename", 1, "detect.ini", "TIMELOOM"});
        EXPECT_NE(Timeloom({"restore", "3"}).exitCode, 0);
    }
    CHAR szRunLine[256] = "";
    GetProfileStringA("windows", "run", "", szRunLine, sizeof szRunLine);
    // This and the next check make sure that the cut left the state this test is about: a run line
    // without a mark. Had the kill come earlier or later, the next start would have something else
    // to do.
    ASSERT_EQ(std::string(szRunLine), std::string(kShortProgramDir) + "\\timeloom.exe");
    ASSERT_EQ(RestartMark(), "<missing>");

    w95::HostCommandResult list = Timeloom({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    const std::string kTookOut =
        "Took Timeloom out of WIN.INI's run line: a registry restore was cut short before it began, so the registry "
        "was not restored. Restore it again if you still want it back.\n";
    // The message comes before the output of the command, since the cleaning up is done at the
    // start.
    EXPECT_EQ(list.out.rfind(kTookOut, 0), 0u) << list.out;
    EXPECT_NE(list.out.find("ID  "), std::string::npos) << "the command runs all the same";
    // The default differs from the empty text expected: the run entry must still be there, without
    // a value, as it was before the restore.
    GetProfileStringA("windows", "run", "<missing>", szRunLine, sizeof szRunLine);
    EXPECT_EQ(std::string(szRunLine), "");
    CHAR szSleep[16] = "";
    // The default is "0", so a monitor whose Sleep entry is gone altogether also counts as awake.
    GetPrivateProfileStringA("QVANEMON", "Sleep", "0", szSleep, sizeof szSleep,
                             (std::string(kProgramDir) + "\\detect.ini").c_str());
    EXPECT_EQ(std::string(szSleep), "0") << "the monitor is awake";
    EXPECT_FALSE(HostFileExists(std::string(kDataDir) + "QVRSTART.DAT"));
    EXPECT_EQ(w95::RegistryStep(), "later") << "nothing of the registry was restored";
    EXPECT_EQ(Timeloom({}).exitCode, 2) << "nothing is left to do at a start";
}

TEST_F(TimeloomRestoreTest, ARegistryWhoseStoredCopiesOrLogsAreDamagedIsLeftAsItWasAndTheUserToldWhy) {
    TakeRegistryGroup();
    // The registry's backup directory of a snapshot: the one holding a backup directory.
    auto stored = [this](int snapshot, const char* name) {
        char szLocation[16];
        std::snprintf(szLocation, sizeof szLocation, "%08d.QVS", snapshot);
        for (const auto& entry : std::filesystem::directory_iterator(HostPath(std::string(kDataDir) + szLocation)))
            if (entry.is_directory()) return (entry.path() / name).string();
        return std::string();
    };
    using Damage = std::function<void(std::string&)>;
    // An exclusive or with a nonzero value always changes the byte, whatever it was, and leaves
    // the length alone.
    const Damage kFlipLastByte = [](std::string& bytes) { bytes.back() = static_cast<char>(bytes.back() ^ 0x40); };
    // Writes at a fixed offset and so needs a file of at least 15 bytes; the bytes that follow
    // stay as they were.
    const Damage kMarkedUncompressed = [](std::string& bytes) { bytes[14] = 0; };
    // Restoring snapshot 3 needs the full copies in snapshot 1 and the logs in 2 and 3. Each case
    // damages just one of these files, so each link of the chain must be enough to stop the
    // restore.
    struct Case {
        int snapshot;
        const char* name;
        Damage damage;
        std::string reason;
    } cases[] = {
        {1, "System.dat", kMarkedUncompressed, "a stored copy of the registry is damaged"},
        {1, "User.Dat", kFlipLastByte, "a stored backup is damaged and cannot be expanded"},
        {2, "Vadidi.Ini", kFlipLastByte, "a stored backup is damaged and cannot be expanded"},
        {3, "Vadidi.Ini", kMarkedUncompressed, "a stored log of registry changes is damaged"},
    };
    // Read once before the loop. The live hives must still equal these after each case, so a
    // restore that stops halfway cannot go unnoticed.
    const std::string system = ReadHostFile("C:\\WINDOWS\\System.dat"), user = ReadHostFile("C:\\WINDOWS\\User.Dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.snapshot) + " " + c.name);
        const std::string path = stored(c.snapshot, c.name);
        ASSERT_FALSE(path.empty());
        std::string bytes;
        {
            // The block closes the file before it is opened again for writing.
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string intact = bytes;
        c.damage(bytes);
        // The unnamed stream is destroyed at the end of the statement, so the damaged file is
        // written out and closed before the program starts. The same goes for putting the intact
        // bytes back.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        w95::HostCommandResult restore = Timeloom({"--yes", "restore", "3", kRegistryName});
        EXPECT_EQ(restore.exitCode, 1);
        EXPECT_NE(restore.err.find(c.reason), std::string::npos) << restore.err;
        EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\System.dat"), system);
        EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\User.Dat"), user);
        EXPECT_EQ(w95::RegistryStep(), "later");
        // Without a mark and without QVRSTART.DAT, the next start finds nothing to finish.
        EXPECT_EQ(RestartMark(), "<missing>");
        EXPECT_FALSE(HostFileExists(std::string(kDataDir) + "QVRSTART.DAT"));
        // Puts the file right for the next case, which must meet only its own damage. The checks
        // above do not return on failure, so this line is still reached.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << intact;
    }
}

TEST_F(TimeloomRestoreTest, ABootWithADamagedHiveSaysSoAndHowToRestoreItAndTheRestoreWorks) {
    TakeRegistryGroup();
    std::string hive = ReadHostFile("C:\\WINDOWS\\System.dat");
    // One bit in the middle of the hive is changed, and its size stays the same.
    hive[hive.size() / 2] = static_cast<char>(hive[hive.size() / 2] ^ 0x40);
    WriteHostFile("C:\\WINDOWS\\System.dat", hive);

    w95::HostCommandResult boot = W95("boot");
    // A damaged hive does not stop the boot; it is reported as a warning on standard error with
    // exit code 0.
    ASSERT_EQ(boot.exitCode, 0) << boot.err;
    EXPECT_NE(boot.err.find("warning: the registry is damaged: C:\\WINDOWS\\System.dat cannot be read"),
              std::string::npos)
        << boot.err;
    EXPECT_NE(boot.err.find("TIMELOOM restore N \"Windows Registry\""), std::string::npos) << boot.err;

    // As the warning says: the restore restarts Windows, and the run line finishes it.
    Timeloom({"--yes", "restore", "3", kRegistryName});
    ASSERT_TRUE(w95::WaitFor([this] { return Journal().find(kFinished) != std::string::npos; })) << Journal();
    EXPECT_EQ(w95::RegistryStep(), "3");
    const std::string journal = Journal();
    // The search begins at the second boot, because the damage reported at the first one is
    // expected. From then on the restored hive must give no such warning.
    EXPECT_EQ(journal.find("damaged", journal.find("boot 2 of")), std::string::npos) << journal;
}

}  // namespace
}  // namespace timeloom_test
