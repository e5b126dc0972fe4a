// The text viewer through a component's Display: dialog 102 under the headless backend.
#include <memory>
#include <string>

#include <win32/win32.h>

#include "component_test.h"
#include "testing/ui_session.h"

namespace qvcomp_test {
namespace {

class DisplayTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // The session works on the machine's root directory, so the base SetUp has to run first.
        // TearDown goes the other way and ends the session before the machine.
        m_ui = std::make_unique<w95::UiSession>(Root());
    }
    void TearDown() override {
        m_ui.reset();
        ComponentTest::TearDown();
    }
    std::string OnlyJournalLine() const {
        auto lines = m_ui->JournalLines();
        EXPECT_EQ(lines.size(), 1u);
        // EXPECT_EQ doesn't stop the function, so an empty journal needs its own answer: back() on
        // an empty vector is undefined.
        return lines.empty() ? "" : lines.back();
    }
    std::unique_ptr<w95::UiSession> m_ui;
};

TEST_F(DisplayTest, ViewerShowsTheNameDateAndTimeAndRemovesItsTemporaryFile) {
    WriteLiveFile("[windows]\r\nload=\r\n");
    TestableComponent component;
    Prepare(component);
    component.SetDescription("Windows settings");
    ASSERT_TRUE(component.ForceBackup(MakeSnapshotDir(1).c_str(), 0));
    // The live file gets other contents and a later time after the backup. The viewer must still
    // show 03/15/1998 and 12:00 PM, the stamp of the backup.
    WriteLiveFile("[windows]\r\nload=nc.exe\r\n", kNextMorning);

    EXPECT_EQ(component.Display(nullptr, "Snapshot 1"), 1);
    std::string line = OnlyJournalLine();
    EXPECT_NE(line.find("id=102 caption=\"View - Windows settings\""), std::string::npos) << line;
    EXPECT_NE(line.find("03/15/1998"), std::string::npos) << line;
    EXPECT_NE(line.find("12:00 PM"), std::string::npos) << line;
    EXPECT_NE(line.find("pressed=\"Close\""), std::string::npos) << line;
    EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\QVTEMP\\00000007.QVB"));
}

TEST_F(DisplayTest, WithoutADescriptionTheCaptionShowsTheFileName) {
    WriteLiveFile("a\r\n");
    TestableComponent component;
    Prepare(component);
    ASSERT_TRUE(component.ForceBackup(MakeSnapshotDir(1).c_str(), 0));
    ASSERT_TRUE(DeleteFileA(kLiveFile));  // the backup copy alone is listed
    EXPECT_EQ(component.Display(nullptr, "Snapshot 1"), 1);
    std::string line = OnlyJournalLine();
    // The journal doubles each backslash, and the C++ literal doubles it again, so four in the
    // source stand for one in the path.
    EXPECT_NE(line.find("caption=\"View - C:\\\\WINDOWS\\\\TRACKED.INI\""), std::string::npos) << line;
}

TEST_F(DisplayTest, NothingIsShownWithoutABackup) {
    TestableComponent component;
    Prepare(component);
    EXPECT_EQ(component.Display(nullptr, "t"), 0);
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NOT_BACKED_UP));
    // Flag and location are set by hand without any file behind them. Display gets past the first
    // check and fails at the search for the backup file, with a different error and still no
    // window.
    component.SetFileExist(1);
    component.SetBackupLocation("00000001.QVS");
    EXPECT_EQ(component.Display(nullptr, "t"), 0);
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_BACKUP_FILE));
    EXPECT_TRUE(m_ui->JournalLines().empty());
}

}  // namespace
}  // namespace qvcomp_test
