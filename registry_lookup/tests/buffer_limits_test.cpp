// Whatever the size of the caller's buffer, the result stays inside it.
#include <iterator>
#include <random>

#include "hiveutil_test.h"

namespace hiveutil_test {
namespace {

struct LimitCase {
    std::string description;
    UINT uSize;
    std::string expected;  // exactly the bytes written
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.description << " in " << c.uSize << " bytes";
}

const std::string kKey = "HKEY_LOCAL_MACHINE,Software\\X,";

class BufferLimitsTest : public HiveutilTest, public ::testing::WithParamInterface<LimitCase> {
protected:
    void SetUp() override {
        HiveutilTest::SetUp();
        // The path has 16 characters, so 18 bytes is the smallest buffer that holds it whole with
        // its two NULs.
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Path", "C:\\APP\\BIN\\X.EXE");
        SetText(HKEY_LOCAL_MACHINE, "Software\\X", "List", "A;B;C");
    }
};

TEST_P(BufferLimitsTest, TheResultIsCutToTheBufferWithItsTwoNuls) {
    const LimitCase& c = GetParam();
    std::string result = Lookup(c.description, c.uSize);
    // Only as many bytes as expected are compared, embedded NULs included; with a size of 0 this
    // compares nothing and the next check does the work.
    EXPECT_EQ(result.substr(0, c.expected.size()), c.expected);
    // Lookup fills all 600 bytes with kUntouched, so any other byte from uSize on is one the call
    // wrote outside its limit.
    EXPECT_EQ(result.find_first_not_of(kUntouched, c.uSize), std::string::npos) << "written past the buffer";
}

// The text is cut before its type is applied. In 10 bytes the path becomes "C:\APP\B", so
// PATH_ONLY gives "C:\APP" and FILE_ONLY gives "B". In 5 bytes the list becomes "A;B", which has
// no third field, so index 3 leaves both fields split.
INSTANTIATE_TEST_SUITE_P(Sizes, BufferLimitsTest,
                         ::testing::Values(LimitCase{kKey + "Path", 0, ""}, LimitCase{kKey + "Path", 1, "\0"s},
                                           LimitCase{kKey + "Path", 2, "\0\0"s}, LimitCase{kKey + "Path", 3, "C\0\0"s},
                                           LimitCase{kKey + "Path", 17, "C:\\APP\\BIN\\X.EX\0\0"s},
                                           LimitCase{kKey + "Path", 18, "C:\\APP\\BIN\\X.EXE\0\0"s},
                                           LimitCase{kKey + "Path,PATH_ONLY", 10, "C:\\APP\0\0"s},
                                           LimitCase{kKey + "Path,FILE_ONLY", 10, "B\0\0"s},
                                           LimitCase{kKey + "List,DELIMITEDWITH,;,0", 5, "A\0B\0\0"s},
                                           LimitCase{kKey + "List,DELIMITEDWITH,;,3", 5, "A\0B\0\0"s},
                                           LimitCase{kKey + "Missing", 8, "C:\\PRO\0\0"s},
                                           LimitCase{"HKEY_LOCAL_MACHINE", 1, "\0"s}));

// Descriptions put together from the pieces a script could get wrong, in every buffer
// size around the texts' lengths: nothing lands past the buffer, and a result always
// ends with its NULs inside it.
TEST_F(HiveutilTest, NoDescriptionWritesPastTheBuffer) {
    SetText(HKEY_LOCAL_MACHINE, "Software\\X", "Path", "C:\\APP\\BIN\\X.EXE");
    SetText(HKEY_LOCAL_MACHINE, "Software\\X", "List", ";A;;B;C;");
    const char* const pieces[] = {
        "HKEY_LOCAL_MACHINE", "hkey_users",    "Software\\X", "Path", "List", ",", ",,", "PATH_ONLY",
        "FILE_ONLY",          "DELIMITEDWITH", ";",           "0",    "2",    "9", "\\", "~"};
    // The fixed seed repeats the same descriptions on every run, so a failure can be reproduced.
    std::mt19937 random(1995);
    for (int round = 0; round < 400; ++round) {
        std::string description;
        for (size_t n = random() % 9; n > 0; --n) description += pieces[random() % std::size(pieces)];
        // About one round in eight gets a tail of up to 599 characters, enough to pass the 511
        // that a sub key or value name may have.
        if (random() % 8 == 0) description += std::string(random() % 600, 'W');
        // The largest size is one less than the real buffer, which leaves a byte behind it to show
        // an overrun.
        for (UINT uSize : {0u, 1u, 2u, 3u, static_cast<UINT>(random() % 30), static_cast<UINT>(kBufferSize - 1)}) {
            std::string result = Lookup(description, uSize);
            ASSERT_EQ(result.find_first_not_of(kUntouched, uSize), std::string::npos) << description << " " << uSize;
            // Below two bytes there is no room for both NULs, so only the bounds are checked.
            if (uSize >= 2) {
                ASSERT_NE(result.substr(0, uSize).find("\0\0"s), std::string::npos) << description;
            }
        }
    }
}

TEST_F(HiveutilTest, ANullBufferOrDescriptionIsNoFault) {
    // With no buffer to inspect, the answer 1 is all that can be checked.
    EXPECT_EQ(GetValueFromRegistry(nullptr, 100, "HKEY_LOCAL_MACHINE,Software\\X,Path"), 1);
    std::string result(8, kUntouched);
    // A null description is parsed like an empty one and refused, so the result is the program
    // directory, cut to the 6 characters that 8 bytes leave beside the NULs.
    EXPECT_EQ(GetValueFromRegistry(result.data(), 8, nullptr), 1);
    EXPECT_EQ(result.substr(0, 8), "C:\\PRO\0\0"s);
}

}  // namespace
}  // namespace hiveutil_test
