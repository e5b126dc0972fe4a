// Restores of the registry cut short at each of their file operations in turn, by a kill
// (testing/cut_point.h), and then started again as Windows starts the snapshot program
// again: the registry comes back whole or not at all, and the replay of the change logs
// resumes where it stopped.
#include <filesystem>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "installed_restore_test.h"
#include "testing/change_log_writer.h"
#include "testing/cut_point.h"

namespace qvxdll_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsersKey = ".DEFAULT\\Later";
constexpr const char* kTookOut = "Took Timeloom out of WIN.INI's run line";

class CutRestoreTest : public InstalledRestoreTest {
protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(SavedMachine(), ec);
        InstalledRestoreTest::TearDown();
    }

    // The whole machine as it is now, and back to that.
    void SaveMachine() {
        fs::remove_all(SavedMachine());
        fs::copy(Root(), SavedMachine(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    void RestoreMachine() {
        fs::remove_all(Root());
        fs::copy(SavedMachine(), Root(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }

    // Starts the program as the run line does, while a restore is pending or the run
    // line names it (each start may restart Windows once more); what it said.
    std::string StartAsWindowsDoes() {
        std::string said;
        for (int start = 0; start < 3 && (RestartMark() == "1" || RunLine() != "CLOCK.EXE"); ++start) {
            w95::HostCommandResult run = Timeloom();
            said += run.out + run.err;
        }
        return said;
    }

    // A value under HKEY_LOCAL_MACHINE\SOFTWARE\Halcyra Inc, set and logged as the monitor
    // logs it, or set without a log.
    static void SetValue(const char* name, const std::string& data, bool bLogged) {
        HKEY hKey;
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, w95::kRegistryStepKey, &hKey), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>(data.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
        if (!bLogged) return;
        w95::ChangeLogWriter log("C:\\WINDOWS\\Vadidi.Ini");
        log.CreateValue(std::string("HKEY_LOCAL_MACHINE\\") + w95::kRegistryStepKey, name, w95::RegData::String(data));
        log.Stop();
    }
    static std::string Value(HKEY hRoot, const char* subKey, const char* name) {
        HKEY hKey;
        if (RegOpenKeyA(hRoot, subKey, &hKey) != ERROR_SUCCESS) return "<missing>";
        CHAR szData[64] = "";
        DWORD cbData = sizeof szData;
        LONG lResult = RegQueryValueExA(hKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(szData), &cbData);
        RegCloseKey(hKey);
        return lResult == ERROR_SUCCESS ? szData : "<missing>";
    }
    static void SetUsersValue(const char* data) {
        HKEY hKey;
        ASSERT_EQ(RegCreateKeyA(HKEY_USERS, kUsersKey, &hKey), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(hKey, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), lstrlenA(data) + 1),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
    }

    // How many operations of the cut's kind the program reaches when nothing cuts it.
    template <typename Run>
    int CountPoints(const w95::CutPoint& cut, Run run) {
        RestoreMachine();
        w95::ScopedCut counting(cut);
        run();
        return counting.Reached();
    }

private:
    std::string SavedMachine() const { return Root() + ".saved"; }
};

TEST_F(CutRestoreTest, ARestoreCutAtAnyRenameIsFinishedOrUndoneWholeAtTheNextStart) {
    TakeRegistryGroup(3);
    SetUsersValue("after the snapshots");
    SetRunLine("CLOCK.EXE");
    SaveMachine();
    const std::vector<std::string> kRestore{"--yes", "restore", "3", kRegistryName};
    // The renames that change what a restart finds: the hives and what stands for them,
    // WIN.INI, DETECT.INI and the restart list (not the temporary copies in QVTEMP).
    w95::CutPoint cut{"rename", 0, "System.dat|User.Dat|QVSYSTEM|QVUSER|QVHIVES|WIN.INI|detect.ini|QVRSTART",
                      "TIMELOOM"};
    const int nPoints = CountPoints(cut, [&] { Timeloom(kRestore); });
    ASSERT_GT(nPoints, 0);
    int nHalfHives = 0, nLeftOverRunLines = 0;
    for (cut.at = 1; cut.at <= nPoints; ++cut.at) {
        SCOPED_TRACE("cut before rename " + std::to_string(cut.at));
        RestoreMachine();
        {
            w95::ScopedCut cutting(cut);
            Timeloom(kRestore);
        }
        // HKEY_LOCAL_MACHINE of the group's start beside HKEY_USERS of now.
        if (w95::RegistryStep() == "<missing>" && Value(HKEY_USERS, kUsersKey, "v") != "<missing>") ++nHalfHives;
        const bool bLeftOver = RestartMark() == "<missing>" && RunLine() != "CLOCK.EXE";
        if (bLeftOver) ++nLeftOverRunLines;

        const std::string said = StartAsWindowsDoes();
        if (w95::RegistryStep() == "3") {
            EXPECT_EQ(Value(HKEY_USERS, kUsersKey, "v"), "<missing>") << "both hives came back";
            EXPECT_NE(said.find(kFinished), std::string::npos) << said;
        } else {
            EXPECT_EQ(w95::RegistryStep(), "later") << "neither hive came back";
            EXPECT_EQ(Value(HKEY_USERS, kUsersKey, "v"), "after the snapshots");
        }
        if (bLeftOver) {
            EXPECT_NE(said.find(kTookOut), std::string::npos) << said;
        }
        EXPECT_EQ(RunLine(), "CLOCK.EXE");
        EXPECT_EQ(RestartMark(), "<missing>");
        EXPECT_NE(Monitor("QVANEMON", "Sleep"), "1");
        for (const char* staged : {"C:\\WINDOWS\\QVSYSTEM.NEW", "C:\\WINDOWS\\QVUSER.NEW"})
            EXPECT_FALSE(HostFileExists(staged)) << staged;
    }
    // The cuts that matter most were among them.
    EXPECT_GT(nHalfHives, 0);
    EXPECT_GT(nLeftOverRunLines, 0);
}

TEST_F(CutRestoreTest, AReplayCutAtAnyPointResumesWhereItStoppedAndLosesNoChange) {
    // A key of the group's start whose sub-key gets a value, and which is then deleted:
    // a replay run again after the delete finds the sub-key gone.
    const std::string gone = std::string(w95::kRegistryStepKey) + "\\Gone";
    const std::string goneSub = gone + "\\Sub";
    TrackRegistry();
    HKEY hKey;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, goneSub.c_str(), &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
    Take();
    SetValue("First", "of 2", true);
    SetValue("Second", "of 2", true);
    {
        w95::ChangeLogWriter log("C:\\WINDOWS\\Vadidi.Ini");
        log.CreateValue("HKEY_LOCAL_MACHINE\\" + goneSub, "v", w95::RegData::String("of 2"));
        log.DeleteKey("HKEY_LOCAL_MACHINE\\" + gone);
        log.Stop();
    }
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, gone.c_str()), ERROR_SUCCESS);
    Take();
    SetValue("Third", "of 3", true);
    Take();
    for (const char* name : {"First", "Second", "Third"}) SetValue(name, "later", false);
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, goneSub.c_str(), &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
    SetRunLine("CLOCK.EXE");
    // The hives come back and the restart ends the program: the logs are left to replay.
    w95::HostCommandResult restored = Timeloom({"--yes", "restore", "3", kRegistryName});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    ASSERT_EQ(RestartRecords().size(), 3u);
    SaveMachine();
    for (w95::CutPoint cut :
         {w95::CutPoint{"write", 0, "System.dat|QVRSTART", "TIMELOOM"}, w95::CutPoint{"rename", 0, "", "TIMELOOM"}}) {
        const int nPoints = CountPoints(cut, [&] { Timeloom(); });
        ASSERT_GT(nPoints, 0) << cut.op;
        for (cut.at = 1; cut.at <= nPoints; ++cut.at) {
            SCOPED_TRACE("cut before " + cut.op + " " + std::to_string(cut.at));
            RestoreMachine();
            {
                w95::ScopedCut cutting(cut);
                Timeloom();
            }
            const std::string before =
                RunLine() + "|" + RestartMark() + "|" + std::to_string(HostFileExists(kRestartFile));
            const std::string said = StartAsWindowsDoes();
            EXPECT_NE(said.find(kFinished), std::string::npos) << said;
            for (const auto& [name, data] : {std::pair{"First", "of 2"}, {"Second", "of 2"}, {"Third", "of 3"}})
                EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, w95::kRegistryStepKey, name), data) << name;
            EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, goneSub.c_str(), "v"), "<missing>");
            EXPECT_NE(RegOpenKeyA(HKEY_LOCAL_MACHINE, gone.c_str(), &hKey), ERROR_SUCCESS);
            EXPECT_FALSE(HostFileExists(kRestartFile));
        }
    }
}

}  // namespace
}  // namespace qvxdll_test
