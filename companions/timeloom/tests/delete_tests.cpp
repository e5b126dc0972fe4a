// TIMELOOM.EXE deleting snapshots: the snapshot browser's refusals, and its question
// asked as the suite's message box, answered by the UI script or beforehand by --yes.
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "SnapComponentFile.h"
#include "snapshot_engine/comp_file_header.h"
#include "snapshot_engine/component_errors.h"
#include "testing/cut_point.h"
#include "testing/ui_session.h"
#include "timeloom_machine.h"

namespace timeloom_test {
namespace {

// The refusals are compared with the whole of standard error, after a "timeloom: snapshot N: "
// prefix, so each character counts.
const std::string kNewestRefusal =
    "The most recent snapshot cannot be deleted: Timeloom compares your system with it when it takes the next "
    "snapshot. Leave it out of the selection and try again.";
const std::string kPreservedRefusal =
    "This snapshot is preserved and cannot be deleted. Remove its preserved mark first if you no longer need it.";
// Ends at the answer, so that a test can append the button and who pressed it, such as "Cancel"
// by=rule:1.
const std::string kQuestionLine =
    "MessageBox program=\"TIMELOOM.EXE\" caption=\"Timeloom - Confirm\" text=\"Deleted snapshots cannot be restored "
    "afterwards. Do you want to delete the selected snapshots?\" icon=question buttons=\"OK\",\"Cancel\" "
    "default=\"OK\" answer=";

// Gives the tests a preserved snapshot, two ordinary ones and the newest, which covers the cases
// that a delete tells apart.
class TimeloomDeleteTest : public TimeloomMachine {
protected:
    // Snapshots 1 ("Initial Settings", preserved) to 4, the newest.
    void SetUp() override {
        TimeloomMachine::SetUp();
        // The tests name snapshots by number, so the IDs are pinned here and in the loop.
        ASSERT_EQ(Take(), 1u);
        for (int version = 2; version <= 4; ++version) {
            ChangeFile(kWinIni, "[windows]\r\nversion=" + std::to_string(version) + "\r\n");
            ASSERT_EQ(Take(), static_cast<DWORD>(version));
        }
    }
    // Takes the text before the first space of each line after the heading, in the order printed.
    // The tests expect the newest first, so they check the order along with the contents.
    std::vector<std::string> ListedIDs() {
        std::vector<std::string> ids;
        std::vector<std::string> lines = Lines(Timeloom({"list"}).out);
        for (size_t i = 1; i < lines.size(); ++i) ids.push_back(lines[i].substr(0, lines[i].find(' ')));
        return ids;
    }
};

TEST_F(TimeloomDeleteTest, TheNewestAndASinglePreservedSnapshotAreRefusedWithoutAQuestion) {
    // No script is set. A question would show up in this session's journal, which the end of the
    // test requires to be empty.
    w95::UiSession ui(Root());
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"delete", "4"}, "timeloom: snapshot 4: " + kNewestRefusal + "\n"},
        {{"delete", "2", "4"}, "timeloom: snapshot 4: " + kNewestRefusal + "\n"},
        {{"delete", "1"}, "timeloom: snapshot 1: " + kPreservedRefusal + "\n"},
        {{"--yes", "delete", "1"}, "timeloom: snapshot 1: " + kPreservedRefusal + "\n"},
    };
    // In the second case the newest snapshot makes the whole command fail: snapshot 2, which could
    // be deleted by itself, is still listed at the end. The last case shows that --yes answers the
    // question but does not lift a refusal.
    for (const Case& c : cases) {
        w95::HostCommandResult refused = Timeloom(c.args);
        EXPECT_EQ(refused.exitCode, 1) << c.args[1];
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.err);
    }
    EXPECT_TRUE(ui.JournalLines().empty());
    EXPECT_EQ(ListedIDs(), (std::vector<std::string>{"4", "3", "2", "1"}));
}

TEST_F(TimeloomDeleteTest, TheQuestionIsAskedAsTheSuitesMessageBox) {
    w95::UiSession ui(Root());
    ui.UseScript("on messagebox caption=\"Timeloom - Confirm\"\n    press Cancel\n");
    w95::HostCommandResult cancelled = Timeloom({"delete", "2"});
    EXPECT_EQ(cancelled.exitCode, 1);
    EXPECT_EQ(cancelled.err, "timeloom: nothing was deleted\n");
    EXPECT_EQ(ui.LastJournalLine(), kQuestionLine + "\"Cancel\" by=rule:1");
    EXPECT_EQ(ListedIDs(), (std::vector<std::string>{"4", "3", "2", "1"}));

    // The new script takes the place of the old one, so its only rule is again reported as rule:1.
    ui.UseScript("on messagebox caption=\"Timeloom - Confirm\"\n    press OK\n");
    w95::HostCommandResult deleted = Timeloom({"delete", "2"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "Deleted snapshot 2.\n");
    EXPECT_EQ(ui.LastJournalLine(), kQuestionLine + "\"OK\" by=rule:1");
    EXPECT_EQ(ListedIDs(), (std::vector<std::string>{"4", "3", "1"}));

    // A deleted snapshot is no longer there to delete.
    w95::HostCommandResult again = Timeloom({"delete", "2"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "timeloom: there is no snapshot 2 (TIMELOOM list shows the snapshots)\n");
}

TEST_F(TimeloomDeleteTest, YesAnswersTheQuestionAndPreservedSnapshotsAmongOthersStay) {
    w95::UiSession ui(Root());
    // Here the preserved snapshot is skipped with a message and the others are deleted in the
    // order given. The exit code is still 1, because not everything asked for was done. The option
    // is also accepted after the IDs.
    w95::HostCommandResult mixed = Timeloom({"delete", "3", "1", "2", "--yes"});
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_EQ(mixed.out, "Deleted snapshot 3.\nDeleted snapshot 2.\n");
    EXPECT_EQ(mixed.err, "timeloom: snapshot 1: " + kPreservedRefusal + "\n");
    EXPECT_TRUE(ui.JournalLines().empty());
    EXPECT_EQ(ListedIDs(), (std::vector<std::string>{"4", "1"}));
}

// A delete cut short by a kill at each of its renames and writes of backups in turn, and
// then run again, as a user runs it again after a crash.
class TimeloomDeleteCutTest : public TimeloomDeleteTest {
protected:
    using BackupKey = std::pair<std::string, DWORD>;  // snapshot directory, object ID

    std::string DataDir() const { return HostPath(kDataDir); }
    // The old copy goes first, because a recursive copy without an overwrite option fails on files
    // that already exist.
    void SaveDataDir() {
        std::filesystem::remove_all(SavedDir());
        std::filesystem::copy(DataDir(), SavedDir(), std::filesystem::copy_options::recursive);
    }
    // Emptying the directory also removes whatever a cut run created there.
    void RestoreDataDir() {
        std::filesystem::remove_all(DataDir());
        std::filesystem::copy(SavedDir(), DataDir(), std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        std::filesystem::remove_all(SavedDir());
        TimeloomDeleteTest::TearDown();
    }

    // The file components of every catalogue that use each backup file.
    std::map<BackupKey, int> CataloguedUsers() const {
        std::map<BackupKey, int> users;
        for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
            // The data directory also holds plain files and may hold directories without a
            // catalogue; this skips both.
            if (!std::filesystem::exists(entry.path() / "QVCOMP.DAT")) continue;
            const std::string catalogue = std::string(kDataDir) + entry.path().filename().string() + "\\QVCOMP.DAT";
            CSnapComponentFile file(catalogue.c_str());
            if (!file.Open(CFileManager::MODE_READ)) continue;
            tagSNAPCOMPONENTINFO info;
            DWORD dwPos = 0;
            for (int bMore = file.GetFirst(&info, &dwPos); bMore; bMore = file.GetNext(&info, &dwPos))
                if (info.byFileExist == 1 && info.wObjectType != COMP_TYPE_REGISTRY)
                    ++users[{info.szBackupLocation, DWORD{info.dwObjectID}}];
        }
        return users;
    }
    // Each backup file's count, by its header.
    std::map<BackupKey, int> CountedUsers() const {
        // Built with the same keys as CataloguedUsers, so comparing the two maps checks more than
        // the numbers: a backup that no catalogue names is found only here, and a named one that
        // is missing only there. Either makes the maps differ.
        std::map<BackupKey, int> counts;
        for (const auto& directory : std::filesystem::directory_iterator(DataDir())) {
            if (directory.path().extension() != ".QVS") continue;
            for (const auto& backup : std::filesystem::directory_iterator(directory.path())) {
                if (backup.path().extension() != ".QVB" || !backup.is_regular_file()) continue;
                // Zeroed first, so that fields a short file does not reach read as 0.
                tagCOMP_FILE_HEADER header = {};
                std::ifstream(backup.path(), std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
                // The stem 00000017 becomes 17, matching the object ID in a catalogue, and the
                // bare directory name matches the backup location.
                counts[{directory.path().filename().string(), std::stoul(backup.path().stem().string())}] =
                    header.wRefCount;
            }
        }
        return counts;
    }

private:
    std::string SavedDir() const { return Root() + "/saved-data"; }
};

TEST_F(TimeloomDeleteCutTest, ADeleteCutAtAnyPointAndRunAgainCountsEveryBackupOnce) {
    // The counts must agree before anything is cut; otherwise a difference later would prove
    // nothing about the delete.
    ASSERT_EQ(CountedUsers(), CataloguedUsers());
    SaveDataDir();
    const std::vector<std::string> kDelete{"--yes", "delete", "2"};
    // The cut point is copied for each round, because the inner loop changes its position.
    for (w95::CutPoint cut :
         {w95::CutPoint{"rename", 0, "", "TIMELOOM"}, w95::CutPoint{"write", 0, ".QVB", "TIMELOOM"}}) {
        int nPoints = 0;
        // The rounds before have deleted snapshot 2, so the whole run needs it put back.
        RestoreDataDir();
        {
            w95::ScopedCut counting(cut);
            ASSERT_EQ(Timeloom(kDelete).exitCode, 0);
            nPoints = counting.Reached();
        }
        // With no points the loop below would not run at all, and the test would pass without
        // having cut anything.
        ASSERT_GT(nPoints, 0) << cut.op;
        for (cut.at = 1; cut.at <= nPoints; ++cut.at) {
            SCOPED_TRACE(cut.op + " " + std::to_string(cut.at));
            RestoreDataDir();
            {
                w95::ScopedCut cutting(cut);
                // The cut covers this one run only; the second attempt after the block goes
                // through undisturbed.
                EXPECT_NE(Timeloom(kDelete).exitCode, 0) << "the delete was cut";
            }
            // The exit code is left open and only shown with a failure. If the cut came after
            // snapshot 2 had left the list, the second run finds no such snapshot and refuses, yet
            // the state must be right all the same.
            w95::HostCommandResult again = Timeloom(kDelete);
            EXPECT_EQ(ListedIDs(), (std::vector<std::string>{"4", "3", "1"})) << again.out << again.err;
            // A step done in the first run and repeated in the second would take a user off a
            // shared backup twice; the count would then be lower than the number of catalogue
            // records.
            EXPECT_EQ(CountedUsers(), CataloguedUsers());
        }
    }
}

}  // namespace
}  // namespace timeloom_test
