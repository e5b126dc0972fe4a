// A tracked file's type code from its contents.
#include <string>

#include "track_test.h"

namespace trail32_test {
namespace {

class ObjectTypeTest : public TrackTest {};

TEST_F(ObjectTypeTest, TheContentsTellIniBinaryOrText) {
    struct Case {
        const char* what;
        std::string contents;
        WORD type;
    };
    // The cases also fix the precedence: a section header wins over a high byte, and the high byte
    // E9 makes a file binary only within the first 100 bytes. With 100 letters in front, E9 sits
    // at offset 100 and the file stays text.
    const Case cases[] = {
        {"a section header line", "; settings\r\n[boot]\r\nshell=Explorer.exe\r\n", TRACK_TYPE_INI},
        {"a section despite a high byte", "[fonts]\r\nname=caf\xE9\r\n", TRACK_TYPE_INI},
        {"plain text", "@ECHO OFF\r\nPATH C:\\WINDOWS\r\n", TRACK_TYPE_TEXT},
        {"the byte E9", "REM caf\xE9\r\n", TRACK_TYPE_BINARY},
        {"a copyright sign as the only high byte", "REM \xA9 1997\r\n", TRACK_TYPE_TEXT},
        {"registered and trade-mark signs", "REM Mendwell\xAE Timeloom\x99\r\n", TRACK_TYPE_TEXT},
        {"a high byte behind the first 100 bytes", std::string(100, 'a') + "\xE9", TRACK_TYPE_TEXT},
        {"text beginning with MZ", "MZ is a text\r\n", TRACK_TYPE_BINARY},
        {"text beginning with BM", "BM\r\n", TRACK_TYPE_BINARY},
        {"text beginning with PMCC", "PMCC packed\r\n", TRACK_TYPE_BINARY},
        {"text beginning with CREG", "CREG hive\r\n", TRACK_TYPE_BINARY},
        {"only the start of a signature", "CRE", TRACK_TYPE_TEXT},
        {"a signature not at the start", "REM MZ\r\n", TRACK_TYPE_TEXT},
        {"a lower-case signature", "mz\r\n", TRACK_TYPE_TEXT},
        {"an empty file", "", TRACK_TYPE_BINARY},
    };
    // No track file exists here, so the constructor's open fails; telling a type does not depend
    // on it.
    CTrackObjectManager manager(kDataDir);
    for (const Case& c : cases) {
        WriteHostFile("C:\\SAMPLE.TXT", c.contents);
        EXPECT_EQ(manager.DetermineObjectType("C:\\SAMPLE.TXT"), c.type) << c.what;
    }
}

TEST_F(ObjectTypeTest, AMissingFileAndTheMachinesHiveAreBinary) {
    CTrackObjectManager manager(kDataDir);
    EXPECT_EQ(manager.DetermineObjectType("C:\\NONE.TXT"), TRACK_TYPE_BINARY);
    // Checks the premise first: a file that cannot be opened is binary too, so the next result
    // shows something about the signature only if the hive really begins with CREG.
    ASSERT_EQ(ReadHostFile("C:\\WINDOWS\\System.dat").substr(0, 4), "CREG");
    EXPECT_EQ(manager.DetermineObjectType("C:\\WINDOWS\\System.dat"), TRACK_TYPE_BINARY);
    EXPECT_EQ(manager.DetermineObjectType("C:\\WINDOWS\\WIN.INI"), TRACK_TYPE_INI);
}

}  // namespace
}  // namespace trail32_test
