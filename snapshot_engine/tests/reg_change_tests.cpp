// Stored change logs: their replay into the live registry and the registry viewer's lines.
#include <memory>
#include <vector>

#include "hivler.h"
#include "reg_change_restorer.h"
#include "reg_change_viewer.h"
#include "registry_test.h"
#include "testing/change_log_writer.h"
#include "testing/ui_session.h"

namespace qvcomp_test {
namespace {

// Builds registry change logs and follows them to their two uses: the replay into the live
// registry and the lines of the viewer. Some tests store the log through a component's Backup and
// then call Restore or Display; others consolidate it in place with ParseRegistryOutPut and hand
// it straight to a restorer or viewer. That step has to come before a direct walk, because the
// walkers depend on the index it adds. Replays are judged by reading the registry, viewer output
// by the items in a list box.
constexpr const char* kMachineKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Replay";
constexpr const char* kUsersKey = "HKEY_USERS\\.DEFAULT\\Replay";

class RegChangeTest : public RegistryTest {
protected:
    // Stores the live log in a later snapshot's component.
    void StoreLog(TestableRegistryComponent& component) {
        component.IsCurrentFileExist();
        ASSERT_TRUE(component.Backup(MakeSnapshotDir(2).c_str(), 0));
        // A log that boils down to nothing is not stored and its restore still succeeds, so
        // without this check a test could pass without replaying anything.
        ASSERT_TRUE(HostFileExists(StoredPath("00000002.QVS", "Vadidi.Ini")));
    }
};

TEST_F(RegChangeTest, StoredLogIsReplayedThroughTheRegistry) {
    // The starting state gives the log something to overwrite, something to delete, and a key with
    // a subkey, so that deleting Doomed has to take the whole tree.
    WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Replay", "Changed", "old");
    WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Replay", "Removed", "gone");
    WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Doomed\\Child", "v", "x");
    {
        // The inner block ends the writer's life before the component reads the log.
        w95::ChangeLogWriter log(kLiveLog);
        log.CreateValue(kMachineKey, "", w95::RegData::String("default text"));
        log.ModifyValue(kMachineKey, "Changed", w95::RegData::String("old"), w95::RegData::String("new"));
        log.DeleteValue(kMachineKey, "Removed", w95::RegData::String("gone"));
        // The length is given because this is raw data, not text; the same three bytes are
        // expected back below.
        log.CreateValue(kMachineKey, "Flags", w95::RegData::Binary(std::string("\x01\x02\xFF", 3)));
        log.DeleteKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Doomed");
        log.CreateKey(kUsersKey);
        log.CreateValue(kUsersKey, "Who", w95::RegData::String("user"));
        log.Stop();
    }
    TestableRegistryComponent component(0);
    StoreLog(component);
    // A replay into the live registry needs no restart, unlike the start of a group, whose hives
    // are replaced as files.
    EXPECT_EQ(component.WillYouRebootAfterRestore(), 0);

    EXPECT_EQ(component.Restore(), 1) << component.GetErrorCode();
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Replay", ""), "default text");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Replay", "Changed"), "new");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Replay", "Removed"), "<missing>");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Doomed\\Child", "v"), "<missing>");
    EXPECT_EQ(ReadString(HKEY_USERS, ".DEFAULT\\Replay", "Who"), "user");
    HKEY hKey;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Replay", &hKey), ERROR_SUCCESS);
    // Larger than the three bytes written, so that the size returned shows the stored length and
    // not the limit of the buffer.
    BYTE abFlags[8];
    DWORD dwType = 0, cbFlags = sizeof abFlags;
    ASSERT_EQ(RegQueryValueExA(hKey, "Flags", nullptr, &dwType, abFlags, &cbFlags), ERROR_SUCCESS);
    RegCloseKey(hKey);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(abFlags), cbFlags), std::string("\x01\x02\xFF", 3));
    // The replay must leave no working file behind in QVTEMP.
    EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\QVTEMP\\00000007.QVB"));
}

// A log stored before its snapshot knew that nothing was left of it: an index that
// counts no record replays and lists to nothing, and fails nothing.
TEST_F(RegChangeTest, AStoredLogWithNothingLeftReplaysToNothing) {
    {
        w95::ChangeLogWriter log(kLiveLog);
        log.CreateValue(kMachineKey, "Name", w95::RegData::String("soon"));
        log.DeleteValue(kMachineKey, "Name", w95::RegData::String("soon"));
        log.Stop();
    }
    ASSERT_EQ(LOWORD(ParseRegistryOutPut(kLiveLog)), HIVLER_SUCCESS);
    // The default of -1 comes back as the largest unsigned value, so a missing entry fails the
    // check instead of passing for a count of zero.
    ASSERT_EQ(GetPrivateProfileIntA("RPC", "SecCount", -1, kLiveLog), 0u);
    // Read before the walk, so that the test compares states and does not assume what the registry
    // held.
    const std::string before = ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Replay", "Name");
    CRegChangeRestorer restorer(kLiveLog);
    EXPECT_EQ(restorer.GetErrorCode(), REGLOG_ERROR_NONE);
    EXPECT_EQ(restorer.WalkLog(), 1);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Replay", "Name"), before);
    CRegChangeViewer viewer(kLiveLog);
    EXPECT_EQ(viewer.GetErrorCode(), REGLOG_ERROR_NONE);
    EXPECT_EQ(viewer.WalkLog(), 1);
}

TEST_F(RegChangeTest, EachRecordSetsWhatItBecameWhateverTheRegistryHoldsAndAnUnknownRootStopsTheReplay) {
    // Both logs carry the same second record. In the first case the walk ends with an error at the
    // unknown root; in the second it must make the missing key with its parents and then accept
    // the deletion of a value that this test never created.
    struct Case {
        const char* name;
        const char* keyPath;
        int nResult;
        DWORD dwCode;
    } cases[] = {
        {"unknown root", "HKEY_PERFORMANCE_DATA\\X", 0, REGLOG_ERROR_UNKNOWN_ROOT},
        // A replay run again may find a key deleted by a later record of its first run.
        {"a key that is not there is made", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Nowhere\\Deeper", 1, 0},
    };
    int snapshot = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            w95::ChangeLogWriter log(kLiveLog);
            log.CreateValue(c.keyPath, "v", w95::RegData::String("x"));
            log.DeleteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone", "w", w95::RegData::String("old"));
            log.Stop();
        }
        TestableRegistryComponent component(0);
        component.IsCurrentFileExist();
        ASSERT_TRUE(component.Backup(MakeSnapshotDir(snapshot++).c_str(), 0));
        EXPECT_EQ(component.Restore(), c.nResult);
        EXPECT_EQ(component.GetErrorCode(), c.dwCode);
    }
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nowhere\\Deeper", "v"), "x");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Gone", "w"), "<missing>");
}

TEST_F(RegChangeTest, ViewerListsKeysAndValuesWithTheirChanges) {
    {
        w95::ChangeLogWriter log(kLiveLog);
        log.CreateKey(kUsersKey);
        log.CreateValue(kUsersKey, "", w95::RegData::String("text"));
        log.ModifyValue(kUsersKey, "Mode", w95::RegData::String("a"), w95::RegData::String("b"));
        // Twenty bytes, more than the viewer shows: the expected text below has only the first
        // twelve, as 24 hex digits.
        log.DeleteValue(kMachineKey, "Blob", w95::RegData::Binary(std::string(20, '\x5A')));
        log.DeleteKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Old");
        log.Stop();
    }
    ASSERT_EQ(ParseRegistryOutPut(kLiveLog), static_cast<DWORD>(HIVLER_SUCCESS));
    // An owner-drawn list box without LBS_HASSTRINGS keeps the value passed for each item instead
    // of a copy of a text, which is why the items can be read back as pointers below.
    HWND hList =
        CreateWindowExA(0, "ListBox", "", LBS_OWNERDRAWFIXED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hList, nullptr);
    CRegChangeViewer viewer(kLiveLog);
    ASSERT_EQ(viewer.GetErrorCode(), 0);
    ASSERT_EQ(viewer.FillList(hList), 1);

    struct Line {
        DWORD dwKind;
        std::string name;
        DWORD dwChange;
        const char* lpszNew;
        const char* lpszOld;
    };
    // Five records give six lines. The deleted Blob has no key record of its own, so its key is
    // listed first as a plain line to head it. The value without a name is shown as "Default", and
    // a created value has no old text, a deleted one no new text.
    const std::vector<Line> expected = {
        {REGVIEW_KIND_KEY, kUsersKey, REGVIEW_CHANGE_CREATED, nullptr, nullptr},
        {REGVIEW_KIND_VALUE, "Default", REGVIEW_CHANGE_CREATED, "text", nullptr},
        {REGVIEW_KIND_VALUE, "Mode", REGVIEW_CHANGE_PLAIN, "b", "a"},
        {REGVIEW_KIND_KEY, kMachineKey, REGVIEW_CHANGE_PLAIN, nullptr, nullptr},
        {REGVIEW_KIND_VALUE, "Blob", REGVIEW_CHANGE_DELETED, nullptr, "5A5A5A5A5A5A5A5A5A5A5A5A"},
        {REGVIEW_KIND_KEY, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Old", REGVIEW_CHANGE_DELETED, nullptr, nullptr},
    };
    ASSERT_EQ(SendMessageA(hList, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        auto* pItem = reinterpret_cast<tagREGVIEW_ITEM*>(SendMessageA(hList, LB_GETITEMDATA, i, 0));
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->dwKind, expected[i].dwKind);
        EXPECT_EQ(pItem->lpszName, expected[i].name);
        EXPECT_EQ(pItem->dwChange, expected[i].dwChange);
        // A null pointer means that there is no such text, which differs from an empty one. It is
        // replaced by a marker because a std::string must not be built from null.
        EXPECT_EQ(pItem->lpszNew ? std::string(pItem->lpszNew) : "<none>",
                  expected[i].lpszNew ? expected[i].lpszNew : "<none>");
        EXPECT_EQ(pItem->lpszOld ? std::string(pItem->lpszOld) : "<none>",
                  expected[i].lpszOld ? expected[i].lpszOld : "<none>");
    }
    DestroyWindow(hList);
}

TEST_F(RegChangeTest, ViewerSetUpFailures) {
    // The log has its length entries but no index sections, which the constructor must report
    // through the error code.
    WriteHostFile("C:\\NOINDEX.INI", "[RM]\r\nMaxPathLen=30\r\nMaxValueLen=4\r\n");
    EXPECT_EQ(CRegChangeViewer("C:\\NOINDEX.INI").GetErrorCode(), REGLOG_ERROR_INDEX);
}

TEST_F(RegChangeTest, CountersBeyondWhatTheLogHoldsAskNoMoreMemoryThanTheLog) {
    // A consolidated log written by hand with one key and one value, whose length and count
    // entries claim up to four billion. The viewer may use these figures only as far as the file
    // can bear them out.
    const std::string log =
        "[CV 1]\r\nP=HKEY_USERS\\.DEFAULT\\A\r\nVN=v\r\nNDT=1\r\nNDL=2\r\nND=x\r\n"
        "[RM]\r\nMaxPathLen=4294967295\r\nLogCount=1\r\nMaxValueLen=4000000000\r\n"
        "[RPC]\r\nCount=4000000000\r\nSecCount=4000000000\r\n"
        "[RP]\r\nHKEY_USERS\\.DEFAULT\\A=X\r\n[HKEY_USERS\\.DEFAULT\\A]\r\nCV 1=X\r\n";
    WriteHostFile("C:\\DAMAGED.INI", log);
    HWND hList =
        CreateWindowExA(0, "ListBox", "", LBS_OWNERDRAWFIXED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hList, nullptr);
    CRegChangeViewer viewer("C:\\DAMAGED.INI");
    ASSERT_EQ(viewer.GetErrorCode(), 0);
    // No path in the log can be longer than the log itself; the extra one leaves room for a
    // terminator.
    EXPECT_LE(viewer.MaxPathLen(), log.size() + 1);
    ASSERT_EQ(viewer.FillList(hList), 1);
    // One line for the key and one for its value, whatever the counts claim.
    EXPECT_EQ(SendMessageA(hList, LB_GETCOUNT, 0, 0), 2);
    auto* pValue = reinterpret_cast<tagREGVIEW_ITEM*>(SendMessageA(hList, LB_GETITEMDATA, 1, 0));
    ASSERT_NE(pValue, nullptr);
    EXPECT_STREQ(pValue->lpszNew, "x");
    DestroyWindow(hList);
}

TEST_F(RegChangeTest, DisplayShowsTheStoredLogOrTheNoChangeMessage) {
    // The session has to exist before Display, because the dialogs are checked through the journal
    // it keeps.
    w95::UiSession ui(Root());
    {
        w95::ChangeLogWriter log(kLiveLog);
        log.CreateKey(kUsersKey);
        log.CreateValue(kUsersKey, "v", w95::RegData::String("x"));
        log.Stop();
    }
    TestableRegistryComponent component(0);
    StoreLog(component);
    // The date and time set here must come out in the dialog as 03/15/1998 and 12:00 PM.
    component.SetDate(kNoonDosDate);
    component.SetTime(kNoonDosTime);
    EXPECT_EQ(component.Display(nullptr, "Snapshot 2"), 1);
    std::string line = ui.LastJournalLine();
    EXPECT_NE(line.find("id=101 caption=\"View Windows Registry\""), std::string::npos) << line;
    EXPECT_NE(line.find("03/15/1998"), std::string::npos) << line;
    EXPECT_NE(line.find("12:00 PM"), std::string::npos) << line;
    EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\QVTEMP\\00000007.QVB"));

    // The first backup used up the live log, so this later snapshot has nothing to store and
    // Display must show a message instead of the viewer.
    TestableRegistryComponent unchanged(0);
    unchanged.IsCurrentFileExist();
    ASSERT_TRUE(unchanged.Backup(MakeSnapshotDir(3).c_str(), 0));
    EXPECT_EQ(unchanged.Display(nullptr, "Snapshot 3"), 1);
    line = ui.LastJournalLine();
    EXPECT_NE(line.find("There was no change in the Windows Registry"), std::string::npos) << line;
}

}  // namespace
}  // namespace qvcomp_test
