// The replay of what the driver recorded under RMLogShut and RMLogStart while no monitor
// listened: the records go through the event routine in order, and the keys go.
#include <string>
#include <vector>

#include <win32/win32.h>

#include "change_log_test.h"
#include "replay.h"

namespace monitor_test {
namespace {

constexpr DWORD kOldKey = 0x3100;

class DriverReplayTest : public ChangeLogTest {
protected:
    // HKEY_LOCAL_MACHINE\<key>\<subKey> with one value per record, named "Log" and a
    // number, starting at `firstNumber`.
    static void WriteRecords(const char* key, const char* subKey, const std::vector<EventBuilder>& records,
                             DWORD firstNumber = 1) {
        std::string path = std::string(key) + "\\" + subKey;
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, path.c_str(), &hKey), ERROR_SUCCESS);
        for (size_t i = 0; i < records.size(); ++i) {
            std::string name = "Log" + std::to_string(firstNumber + i);
            const std::vector<BYTE>& bytes = records[i].Bytes();
            ASSERT_EQ(RegSetValueExA(hKey, name.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
                      ERROR_SUCCESS);
        }
        RegCloseKey(hKey);
    }
    static bool KeyExists(const char* key) {
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
        RegCloseKey(hKey);
        return true;
    }
    void ReplayBoth() {
        Log().ReadCounters();
        ReplayDriverLog(REPLAY_KEY_SHUTDOWN, Handler());
        ReplayDriverLog(REPLAY_KEY_STARTUP, Handler());
    }
    static std::vector<std::string> LoggedPaths(DWORD dwCount) {
        std::vector<std::string> paths;
        char sections[4096];
        GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, kLog);
        for (const char* section = sections; *section; section += std::strlen(section) + 1)
            if (std::string(section) != "RM") paths.push_back(std::string(section) + " " + LogValue(section, "P"));
        EXPECT_EQ(paths.size(), dwCount);
        return paths;
    }
};

TEST_F(DriverReplayTest, TheEndOfTheLastSessionComesFirstThenTheStartOfThisOne) {
    WriteRecords(REPLAY_KEY_STARTUP, "1", {CreateKey(kLocalMachine, "Software\\Started", 0x3200)});
    WriteRecords(REPLAY_KEY_SHUTDOWN, "1",
                 {CreateKey(kLocalMachine, "Software\\Old", kOldKey), SetValueEx(kOldKey, "A", nullptr, Text("1"))});
    WriteRecords(REPLAY_KEY_SHUTDOWN, "2", {DeleteKey(kLocalMachine, "Software\\Gone")});
    ReplayBoth();
    EXPECT_EQ(LoggedPaths(4),
              (std::vector<std::string>{
                  "CK 1 HKEY_LOCAL_MACHINE\\Software\\Old", "CV 2 HKEY_LOCAL_MACHINE\\Software\\Old",
                  "DK 3 HKEY_LOCAL_MACHINE\\Software\\Gone", "CK 4 HKEY_LOCAL_MACHINE\\Software\\Started"}));
    EXPECT_FALSE(KeyExists(REPLAY_KEY_SHUTDOWN));
    EXPECT_FALSE(KeyExists(REPLAY_KEY_STARTUP));
    // A handle the driver recorded stays known after the replay.
    Handle(SetValueEx(kOldKey, "B", nullptr, Text("2")));
    EXPECT_EQ(LogValue("CV 5", "P"), "HKEY_LOCAL_MACHINE\\Software\\Old");
}

TEST_F(DriverReplayTest, MissingSubkeysAndValuesAreSkipped) {
    // Two subkeys counted, "1" and "3": "2" is missing and "3" is beyond the count.
    WriteRecords(REPLAY_KEY_SHUTDOWN, "1", {CreateKey(kLocalMachine, "Software\\One", 0x3300)});
    WriteRecords(REPLAY_KEY_SHUTDOWN, "3", {CreateKey(kLocalMachine, "Software\\Three", 0x3400)});
    // Two values counted, "Log2" and "Log3": "Log1" is missing and "Log3" is beyond the count.
    WriteRecords(REPLAY_KEY_STARTUP, "1",
                 {CreateKey(kLocalMachine, "Software\\Two", 0x3500), CreateKey(kLocalMachine, "Software\\X", 0x3600)},
                 2);
    ReplayBoth();
    EXPECT_EQ(LoggedPaths(2), (std::vector<std::string>{"CK 1 HKEY_LOCAL_MACHINE\\Software\\One",
                                                        "CK 2 HKEY_LOCAL_MACHINE\\Software\\Two"}));
    EXPECT_FALSE(KeyExists(REPLAY_KEY_SHUTDOWN));
}

TEST_F(DriverReplayTest, NothingRecordedLogsNothing) {
    ReplayBoth();
    EXPECT_FALSE(HostFileExists(kLog));
}

}  // namespace
}  // namespace monitor_test
