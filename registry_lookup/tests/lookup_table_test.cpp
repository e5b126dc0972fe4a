// Descriptions and the texts they give, with the messages a malformed one shows.
#include <unistd.h>

#include "hiveutil_test.h"

#include "lookup_messages.h"

namespace hiveutil_test {
namespace {

struct LookupCase {
    std::string description;
    std::string expected;  // the bytes of the result up to and with its second NUL
    std::string message;   // Message() of the box shown, or empty for none
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.description;
}

const std::string kKey = "HKEY_LOCAL_MACHINE,Software\\X,";

// The box that a refused description shows, in the form NewMessages returns.
std::string Error(const char* text) {
    return Message(HIVEUTIL_ERROR_CAPTION, text);
}

class LookupTableTest : public HiveutilTest, public ::testing::WithParamInterface<LookupCase> {
protected:
    void SetUp() override {
        HiveutilTest::SetUp();
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Path", "C:\\APP\\BIN\\X.EXE");
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "List", "A;B;C");
        // Runs of delimiters, also at both ends, to show that counting fields skips empty ones.
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Runs", ";;A;;B;");
        // One empty field in the middle, which index 0 keeps: "A;;B" becomes A, NUL, NUL, B.
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Gaps", "A;;B");
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Commas", "A,B,C");
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Bare", "X.EXE");
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Empty", "");
        // One character more than the 255 a registry text may have, so it counts as missing.
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Long", std::string(256, 'L'));
        // An empty value name stores the key's default value, which a description without a value
        // name reads.
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "", "C:\\DEFAULT\\VALUE.TXT");
        // Five bytes of another registry type with no NUL at the end; the lookup still treats them
        // as text and FILE_ONLY finds "CD".
        SetValue(HKEY_LOCAL_MACHINE, "Software\\X", "Bytes", REG_BINARY, "AB\\CD"s);
        SetText(HKEY_CURRENT_USER, "Software\\Y", "Path", "C:\\USER\\Y.DAT");
        SetText(HKEY_CLASSES_ROOT, ".hlp", "", "hlpfile");
    }
};

TEST_P(LookupTableTest, GivesTheTextAndShowsTheMessage) {
    const LookupCase& c = GetParam();
    std::string result = Lookup(c.description);
    // The expected bytes include both NULs, so a result that runs on after the text fails here.
    EXPECT_EQ(result.substr(0, c.expected.size()), c.expected);
    // The whole list is compared, so an unexpected box or a second one fails the case just as a
    // missing one does.
    std::vector<std::string> expectedMessages;
    if (!c.message.empty()) expectedMessages.push_back(c.message);
    EXPECT_EQ(NewMessages(), expectedMessages);
}

// Field counting skips empty fields: in ";;A;;B;" field 2 is B. In "DELIMITEDWITH,,,2" the middle
// comma is the delimiter and the outer two separate the parts, so "A,B,C" gives B. Text after the
// index character is not read, as the "ignored" case shows.
INSTANTIATE_TEST_SUITE_P(TypesOfValues, LookupTableTest,
                         ::testing::Values(LookupCase{kKey + "Path", "C:\\APP\\BIN\\X.EXE\0\0"s, ""},
                                           LookupCase{kKey + "Path,ASITIS", "C:\\APP\\BIN\\X.EXE\0\0"s, ""},
                                           LookupCase{kKey + "Path,PATH_ONLY", "C:\\APP\\BIN\0\0"s, ""},
                                           LookupCase{kKey + "Path,FILE_ONLY", "X.EXE\0\0"s, ""},
                                           LookupCase{kKey + "Bare,PATH_ONLY", "\0\0"s, ""},
                                           LookupCase{kKey + "Bare,FILE_ONLY", "X.EXE\0\0"s, ""},
                                           LookupCase{kKey + "List,DELIMITEDWITH,;,2", "B\0\0"s, ""},
                                           LookupCase{kKey + "List,DELIMITEDWITH,;,0", "A\0B\0C\0\0"s, ""},
                                           LookupCase{kKey + "List,DELIMITEDWITH,;,3", "C\0\0"s, ""},
                                           // Fewer fields than the index: the text as splitting left it.
                                           LookupCase{kKey + "List,DELIMITEDWITH,;,4", "A\0B\0C\0\0"s, ""},
                                           LookupCase{kKey + "Runs,DELIMITEDWITH,;,2", "B\0\0"s, ""},
                                           LookupCase{kKey + "Gaps,DELIMITEDWITH,;,0", "A\0\0B\0\0"s, ""},
                                           LookupCase{kKey + "Commas,DELIMITEDWITH,,,2", "B\0\0"s, ""},
                                           LookupCase{kKey + "List,DELIMITEDWITH,;,2,ignored", "B\0\0"s, ""},
                                           LookupCase{kKey + "Bytes,FILE_ONLY", "CD\0\0"s, ""}));

// Case is ignored in the root and type words by the parser and in key and value names by the
// registry. The 32 letters P are one more than a type word may have, and "PATHONLY" is short
// enough but unknown; both leave the path whole.
INSTANTIATE_TEST_SUITE_P(
    WordsWithoutCase, LookupTableTest,
    ::testing::Values(LookupCase{"hkey_local_machine,software\\x,path,path_only", "C:\\APP\\BIN\0\0"s, ""},
                      LookupCase{kKey + "Path,File_Only", "X.EXE\0\0"s, ""},
                      LookupCase{kKey + "List,delimitedwith,;,1", "A\0\0"s, ""},
                      LookupCase{kKey + "Path,asitis", "C:\\APP\\BIN\\X.EXE\0\0"s, ""},
                      LookupCase{"HKEY_CURRENT_USER,Software\\Y,Path,FILE_ONLY", "Y.DAT\0\0"s, ""},
                      LookupCase{"HKEY_CLASSES_ROOT,.hlp", "hlpfile\0\0"s, ""},
                      // Unknown type words, also one past the longest a type word may be, are ASITIS.
                      LookupCase{kKey + "Path,PATHONLY", "C:\\APP\\BIN\\X.EXE\0\0"s, ""},
                      LookupCase{kKey + "Path," + std::string(32, 'P'), "C:\\APP\\BIN\\X.EXE\0\0"s, ""}));

// Leaving out the value name and leaving it empty between two commas both read the default value;
// the second form is the way to give a type with it.
INSTANTIATE_TEST_SUITE_P(TheDefaultValue, LookupTableTest,
                         ::testing::Values(LookupCase{"HKEY_LOCAL_MACHINE,Software\\X", "C:\\DEFAULT\\VALUE.TXT\0\0"s,
                                                      ""},
                                           LookupCase{kKey + ",FILE_ONLY", "VALUE.TXT\0\0"s, ""}));

// The type is applied to the directory when the key is missing, but not when only the value is.
// The recorded directory ends in a backslash, so PATH_ONLY takes off just that backslash in the
// first group and nothing in the second. HKEY_LOCAL_MACHINEX has 19 characters, which is within
// the limit, so it is an unknown root and shows no message.
INSTANTIATE_TEST_SUITE_P(
    MissingValuesGiveTheProgramDirectory, LookupTableTest,
    ::testing::Values(
        // A missing key, or a root that is none: the directory, cut as the type says.
        LookupCase{"HKEY_LOCAL_MACHINE,Software\\Missing,Path,PATH_ONLY", "C:\\PROGRA~1\\MENDWELL\0\0"s, ""},
        LookupCase{"HKEY_LOCAL_MACHINEX,Software\\X,Path,PATH_ONLY", "C:\\PROGRA~1\\MENDWELL\0\0"s, ""},
        LookupCase{",Software\\X,Path", kExeDir + "\0\0"s, ""},
        // A missing, empty or overlong value: the directory as it is.
        LookupCase{kKey + "Nope,PATH_ONLY", kExeDir + "\0\0"s, ""},
        LookupCase{kKey + "Empty,PATH_ONLY", kExeDir + "\0\0"s, ""}, LookupCase{kKey + "Long", kExeDir + "\0\0"s, ""}));

// Each limit is tried from both sides where it matters: a root of 20 characters and names of 512
// are refused, while names of 511 pass and are simply not found. The sub key of 511 is then a
// missing key, so PATH_ONLY still applies; the value name of 511 is a missing value, so it does
// not. The DELIMITEDWITH cases break off after each character in turn, and ";;2" has a second
// delimiter where the comma belongs. A refused description gives the directory uncut.
INSTANTIATE_TEST_SUITE_P(
    MalformedDescriptions, LookupTableTest,
    ::testing::Values(
        LookupCase{"HKEY_LOCAL_MACHINE", kExeDir + "\0\0"s, Error(HIVEUTIL_ROOT_ALONE)},
        LookupCase{"", kExeDir + "\0\0"s, Error(HIVEUTIL_ROOT_ALONE)},
        LookupCase{"HKEY_LOCAL_MACHINEXX,Software\\X,Path", kExeDir + "\0\0"s, Error(HIVEUTIL_ROOT_TOO_LONG)},
        LookupCase{"HKEY_LOCAL_MACHINE_WITH_A_LONG_TAIL", kExeDir + "\0\0"s, Error(HIVEUTIL_ROOT_TOO_LONG)},
        LookupCase{"HKEY_LOCAL_MACHINE," + std::string(512, 'K'), kExeDir + "\0\0"s, Error(HIVEUTIL_SUBKEY_TOO_LONG)},
        LookupCase{"HKEY_LOCAL_MACHINE," + std::string(511, 'K') + ",Path,PATH_ONLY", "C:\\PROGRA~1\\MENDWELL\0\0"s,
                   ""},
        LookupCase{kKey + std::string(512, 'N'), kExeDir + "\0\0"s, Error(HIVEUTIL_KEYNAME_TOO_LONG)},
        LookupCase{kKey + std::string(511, 'N') + ",PATH_ONLY", kExeDir + "\0\0"s, ""},
        LookupCase{kKey + "List,DELIMITEDWITH", kExeDir + "\0\0"s, Error(HIVEUTIL_BAD_DELIMITEDWITH)},
        LookupCase{kKey + "List,DELIMITEDWITH,", kExeDir + "\0\0"s, Error(HIVEUTIL_BAD_DELIMITEDWITH)},
        LookupCase{kKey + "List,DELIMITEDWITH,;", kExeDir + "\0\0"s, Error(HIVEUTIL_BAD_DELIMITEDWITH)},
        LookupCase{kKey + "List,DELIMITEDWITH,;;2", kExeDir + "\0\0"s, Error(HIVEUTIL_BAD_DELIMITEDWITH)},
        LookupCase{kKey + "List,DELIMITEDWITH,;,", kExeDir + "\0\0"s, Error(HIVEUTIL_BAD_DELIMITEDWITH)}));

// The program directory as MENDWELL.INI records it, when the key is missing.
struct SettingsCase {
    // The complete contents of MENDWELL.INI for the case, replacing what SetUp wrote.
    std::string settings;
    std::string expected;
};

// Adds no setup of its own, since each case writes its settings in the test body.
class RecordedDefaultTest : public HiveutilTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(RecordedDefaultTest, AMissingKeyGivesIt) {
    WriteSettings(GetParam().settings);
    // The key must be one that no test creates, so that the answer can come only from the settings
    // file.
    std::string result = Lookup("HKEY_LOCAL_MACHINE,Software\\Missing,Path");
    EXPECT_EQ(result.substr(0, GetParam().expected.size()), GetParam().expected);
}

// Section and key names match in any case, and the directory comes back as recorded, with or
// without a final backslash. A file without the key, or an empty one, gives two NULs and no text.
INSTANTIATE_TEST_SUITE_P(
    Settings, RecordedDefaultTest,
    ::testing::Values(SettingsCase{"[GLOBALCONSTANTS]\r\n$EXEDIR=D:\\MW\\\r\n", "D:\\MW\\\0\0"s},
                      SettingsCase{"[globalconstants]\r\n$exedir=D:\\MW\r\n", "D:\\MW\0\0"s},
                      SettingsCase{"[GLOBALCONSTANTS]\r\nOTHER=D:\\MW\r\n", "\0\0"s}, SettingsCase{"", "\0\0"s},
                      SettingsCase{"[GLOBALCONSTANTS]\r\n$EXEDIR=!!NOTHING!!\r\n", "\0\0"s},
                      // Only the exact mark stands for nothing.
                      SettingsCase{"[GLOBALCONSTANTS]\r\n$EXEDIR=!!nothing!!\r\n", "!!nothing!!\0\0"s}));

TEST_F(HiveutilTest, WithoutTheSettingsFileAMissingKeyGivesTheEmptyText) {
    // SetUp has already written the file, so it is removed here, and the test stops if that fails.
    ASSERT_EQ(unlink(HostPath("C:\\WINDOWS\\MENDWELL.INI").c_str()), 0);
    // Drops the cached settings, which could otherwise still supply the directory after the file
    // is gone.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "MENDWELL.INI");
    // FILE_ONLY also shows that cutting an empty text leaves it empty.
    std::string result = Lookup("HKEY_LOCAL_MACHINE,Software\\Missing,Path,FILE_ONLY");
    EXPECT_EQ(result.substr(0, 2), "\0\0"s);
}

}  // namespace
}  // namespace hiveutil_test
