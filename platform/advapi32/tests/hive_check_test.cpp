// W95CheckHiveFile: a whole hive passes; any damage a stored copy can suffer fails it.
#include <functional>
#include <string>

#include <win32/kernel.h>

#include "registry_fixture.h"

namespace w95 {
namespace {

// Checks the verdict W95CheckHiveFile gives on one real hive stored in whole and damaged forms.
// MakeHive writes two values through the registry API, copies System.dat and returns the copy's
// bytes. The test then runs those bytes through each case's damage function, stores the result
// over the copy and compares both the return value and the last error.
class HiveCheckTest : public RegistryTest {
protected:
    // A hive with its tree and, after it, change records; copied as "C:\HIVE.CPY".
    std::string MakeHive() {
        HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Checked");
        EXPECT_EQ(SetString(key, "first", "one"), ERROR_SUCCESS);
        EXPECT_EQ(SetString(key, "second", "two"), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_TRUE(W95CopyHiveFile("C:\\WINDOWS\\System.dat", "C:\\HIVE.CPY"));
        return ReadHostFile("C:\\HIVE.CPY");
    }
};

TEST_F(HiveCheckTest, AWholeHivePassesAndEveryKindOfDamageFails) {
    const std::string hive = MakeHive();
    // Keeps the offsets 2, 30 and size - 6, and the cut of 10 bytes, inside the hive.
    ASSERT_GT(hive.size(), 64u);
    // XOR with 0x40 toggles one bit, so the byte changes whatever it held: 0x41 becomes 0x01. The
    // length stays the same.
    auto flip = [](size_t at) {
        return [at](std::string bytes) {
            bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
            return bytes;
        };
    };
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        BOOL bExpected;
    } cases[] = {
        {"the hive as copied", [](std::string bytes) { return bytes; }, TRUE},
        {"a byte of the header", flip(2), FALSE},
        {"a byte of the tree", flip(30), FALSE},
        {"a byte of the last change record", flip(hive.size() - 6), FALSE},
        {"cut short", [](std::string bytes) { return bytes.substr(0, bytes.size() - 10); }, FALSE},
        {"empty", [](std::string) { return std::string(); }, FALSE},
        {"a text file", [](std::string) { return std::string("[windows]\r\nrun=\r\n"); }, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // damage takes its bytes by value, so each case starts from the whole hive.
        WriteHostFile("C:\\HIVE.CPY", c.damage(hive));
        EXPECT_EQ(W95CheckHiveFile("C:\\HIVE.CPY"), c.bExpected);
        EXPECT_EQ(GetLastError(), c.bExpected ? DWORD{ERROR_SUCCESS} : DWORD{ERROR_REGISTRY_CORRUPT});
    }
    // A missing file has its own error, apart from a corrupt one.
    EXPECT_FALSE(W95CheckHiveFile("C:\\NOHIVE.DAT"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
}

}  // namespace
}  // namespace w95
