// TIMELOOM.EXE deleting snapshots: the snapshot browser's refusals, and its question
// asked as the suite's message box, answered by the UI script or beforehand by --yes.
#include "testing/ui_session.h"
#include "timeloom_machine.h"

namespace timeloom_test {
namespace {

const std::string kNewestRefusal =
    "The most recent snapshot cannot be deleted: Timeloom compares your system with it when it takes the next "
    "snapshot. Leave it out of the selection and try again.";
const std::string kPreservedRefusal =
    "This snapshot is preserved and cannot be deleted. Remove its preserved mark first if you no longer need it.";
const std::string kQuestionLine =
    "MessageBox program=\"TIMELOOM.EXE\" caption=\"Timeloom - Confirm\" text=\"Deleted snapshots cannot be restored "
    "afterwards. Do you want to delete the selected snapshots?\" icon=question buttons=\"OK\",\"Cancel\" "
    "default=\"OK\" answer=";

class TimeloomDeleteTest : public TimeloomMachine {
protected:
    // Snapshots 1 ("Initial Settings", preserved) to 4, the newest.
    void SetUp() override {
        TimeloomMachine::SetUp();
        ASSERT_EQ(Take(), 1u);
        for (int version = 2; version <= 4; ++version) {
            ChangeFile(kWinIni, "[windows]\r\nversion=" + std::to_string(version) + "\r\n");
            ASSERT_EQ(Take(), static_cast<DWORD>(version));
        }
    }
    std::vector<std::string> ListedIDs() {
        std::vector<std::string> ids;
        std::vector<std::string> lines = Lines(Timeloom({"list"}).out);
        for (size_t i = 1; i < lines.size(); ++i) ids.push_back(lines[i].substr(0, lines[i].find(' ')));
        return ids;
    }
};

TEST_F(TimeloomDeleteTest, TheNewestAndASinglePreservedSnapshotAreRefusedWithoutAQuestion) {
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
    w95::HostCommandResult mixed = Timeloom({"delete", "3", "1", "2", "--yes"});
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_EQ(mixed.out, "Deleted snapshot 3.\nDeleted snapshot 2.\n");
    EXPECT_EQ(mixed.err, "timeloom: snapshot 1: " + kPreservedRefusal + "\n");
    EXPECT_TRUE(ui.JournalLines().empty());
    EXPECT_EQ(ListedIDs(), (std::vector<std::string>{"4", "1"}));
}

}  // namespace
}  // namespace timeloom_test
