// FileFromKey: the same lookup, and on request the check that the file is there.
#include "hiveutil_test.h"

#include "lookup_messages.h"

namespace hiveutil_test {
namespace {

class FileFromKeyTest : public HiveutilTest {
protected:
    void SetUp() override {
        HiveutilTest::SetUp();
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Present", "C:\\APP\\BIN\\X.EXE");
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Absent", "C:\\APP\\BIN\\GONE.EXE");
        // Only this file is created; GONE.EXE is named in the registry but has no file, which
        // gives the EXIST check one name that opens and one that does not.
        WriteHostFile("C:\\APP\\BIN\\X.EXE", "MZ");
    }

    // The value buffer after the call; the fix-string buffer must come back as it went.
    std::string FileFromKeyResult(LPCSTR lpSection, const std::string& entry, UINT uValSize = kBufferSize) {
        std::string value(kBufferSize, kUntouched);
        char szFix[16] = "unchanged";
        // The ini file name and the fix string are passed with real contents, so that a call which
        // wrote to the fix string would show in the next check.
        EXPECT_EQ(FileFromKey("IGNORED.INI", lpSection, entry.c_str(), value.data(), uValSize, szFix, sizeof szFix), 1);
        EXPECT_STREQ(szFix, "unchanged");
        return value;
    }
};

const std::string kNotFound = Message(HIVEUTIL_DEBUG_CAPTION, HIVEUTIL_FILE_NOT_FOUND);

TEST_F(FileFromKeyTest, GivesTheLookupsTextWhateverTheSection) {
    for (LPCSTR lpSection : {"EXIST", "Files", static_cast<LPCSTR>(nullptr)}) {
        // PATH_ONLY makes the result the folder C:\APP\BIN, 10 characters and two NULs, hence the
        // 12 bytes compared.
        std::string value = FileFromKeyResult(lpSection, "HKEY_LOCAL_MACHINE,Software\\X,Present,PATH_ONLY");
        EXPECT_EQ(value.substr(0, 12), "C:\\APP\\BIN\0\0"s) << (lpSection ? lpSection : "no section");
    }
    // Only EXIST looks for the file (a folder is none).
    EXPECT_EQ(NewMessages(), std::vector<std::string>{kNotFound});
}

TEST_F(FileFromKeyTest, ExistChecksThatTheFileOpens) {
    struct Case {
        LPCSTR lpSection;
        std::string entry;
        std::vector<std::string> messages;
    } cases[] = {
        {"EXIST", "HKEY_LOCAL_MACHINE,Software\\X,Present", {}},
        {"exist", "HKEY_LOCAL_MACHINE,Software\\X,Present", {}},
        {"EXIST", "HKEY_LOCAL_MACHINE,Software\\X,Absent", {kNotFound}},
        {"Exist", "HKEY_LOCAL_MACHINE,Software\\X,Absent", {kNotFound}},
        {"EXISTS", "HKEY_LOCAL_MACHINE,Software\\X,Absent", {}},
    };
    // NewMessages gives only the boxes since the last call, so each case is judged alone. "EXISTS"
    // shows that the section must match as a whole word, not as a prefix.
    for (const Case& c : cases) {
        FileFromKeyResult(c.lpSection, c.entry);
        EXPECT_EQ(NewMessages(), c.messages) << c.lpSection << " " << c.entry;
    }
}

TEST_F(FileFromKeyTest, ABufferWithNoRoomIsNeverWritten) {
    // A buffer of no bytes can carry no file name to the check, so the box appears although X.EXE
    // exists.
    std::string value = FileFromKeyResult("EXIST", "HKEY_LOCAL_MACHINE,Software\\X,Present", 0);
    EXPECT_EQ(value.find_first_not_of(kUntouched), std::string::npos);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{kNotFound});
    // One byte takes a single NUL, and the byte after it must still be untouched.
    value = FileFromKeyResult("EXIST", "HKEY_LOCAL_MACHINE,Software\\X,Present", 1);
    EXPECT_EQ(value.substr(0, 2), "\0"s + kUntouched);
}

}  // namespace
}  // namespace hiveutil_test
