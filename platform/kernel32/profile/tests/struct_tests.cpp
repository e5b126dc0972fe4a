// Binary data as profile structures: upper-case hex bytes and a checksum byte.
#include <algorithm>
#include <numeric>

#include "profile_test.h"

namespace w95 {
namespace {

// The sum is 0x01 + 0xAB + 0xFF = 0x1AB, of which the low byte AB is kept, so AB follows 01ABFF.
// With no bytes the sum is 0 and the text is just 00; the pointer is still given, as a null one
// would delete the key.
TEST_F(ProfileTest, AStructIsWrittenAsHexBytesFollowedByTheirSumModulo256) {
    BYTE data[] = {0x01, 0xAB, 0xFF};
    ASSERT_TRUE(WritePrivateProfileStructA("Data", "Bytes", data, sizeof data, kFile));
    EXPECT_EQ(Get("Data", "Bytes"), "01ABFFAB");
    ASSERT_TRUE(WritePrivateProfileStructA("Data", "Nothing", data, 0, kFile));
    EXPECT_EQ(Get("Data", "Nothing"), "00");
}

TEST_F(ProfileTest, StructsOfEverySizeComeBackAsTheyWereWritten) {
    for (UINT size : {0u, 1u, 5u, 300u}) {
        std::vector<BYTE> written(size + 1);  // never empty: a null pointer would delete the key
        // The cast wraps, so size 300 starts at 300 - 256 = 44, and the bytes run on from 255 to
        // 0.
        std::iota(written.begin(), written.end(), static_cast<BYTE>(size));
        ASSERT_TRUE(WritePrivateProfileStructA("Data", "Blob", written.data(), size, kFile));
        // One byte more than asked for, filled with 0xEE, shows whether the read runs past size.
        std::vector<BYTE> read(size + 1, 0xEE);
        ASSERT_TRUE(GetPrivateProfileStructA("Data", "Blob", read.data(), size, kFile)) << size;
        EXPECT_TRUE(std::equal(read.begin(), read.begin() + size, written.begin())) << size;
        EXPECT_EQ(read[size], 0xEE) << "written beyond " << size;
    }
}

struct BadStructCase {
    const char* name;
    const char* text;  // null: the key is missing
    UINT size;
    DWORD lastError;
};

class BadStructTest : public ProfileTest, public ::testing::WithParamInterface<BadStructCase> {};

// A refused read must leave the buffer as it was, even if the leading digits were good. data has
// four bytes because the largest size among the cases is 4.
TEST_P(BadStructTest, IsRefusedAndLeavesTheCallersDataAlone) {
    const BadStructCase& c = GetParam();
    // A null value would make Set a deletion, so a missing key is simply not written.
    if (c.text) {
        ASSERT_TRUE(Set("Data", "Bytes", c.text));
    }
    BYTE data[4] = {0x11, 0x22, 0x33, 0x44};
    EXPECT_FALSE(GetPrivateProfileStructA("Data", "Bytes", data, c.size, kFile));
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(data[0], 0x11);
    EXPECT_EQ(data[2], 0x33);
}

// For size n the text must have 2 * n + 2 digits. The 8 digits of 01ABFFAB suit size 3, but size 4
// takes 10 and size 2 takes 6. With the byte FF changed to FE the sum is 0x1AA, and AA doesn't
// match the checksum AB.
INSTANTIATE_TEST_SUITE_P(Profile, BadStructTest,
                         ::testing::Values(BadStructCase{"CorruptedChecksum", "01ABFFAC", 3, ERROR_INVALID_DATA},
                                           BadStructCase{"CorruptedByte", "01ABFEAB", 3, ERROR_INVALID_DATA},
                                           BadStructCase{"TooShortForTheSize", "01ABFFAB", 4, ERROR_INVALID_DATA},
                                           BadStructCase{"TooLongForTheSize", "01ABFFAB", 2, ERROR_INVALID_DATA},
                                           BadStructCase{"OddNumberOfDigits", "01ABFFA", 3, ERROR_INVALID_DATA},
                                           BadStructCase{"NotHex", "01ABFGAB", 3, ERROR_INVALID_DATA},
                                           BadStructCase{"MissingKey", nullptr, 3, ERROR_FILE_NOT_FOUND}),
                         [](const ::testing::TestParamInfo<BadStructCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ProfileTest, LowerCaseHexReadsAsWell) {
    ASSERT_TRUE(Set("Data", "Bytes", "01abffab"));
    BYTE data[3] = {};
    ASSERT_TRUE(GetPrivateProfileStructA("Data", "Bytes", data, sizeof data, kFile));
    EXPECT_EQ(data[1], 0xAB);
}

TEST_F(ProfileTest, AStructWriteWithoutDataDeletesTheKeyAndWithoutKeyTheSection) {
    BYTE data[] = {1, 2};
    ASSERT_TRUE(WritePrivateProfileStructA("Data", "A", data, sizeof data, kFile));
    ASSERT_TRUE(WritePrivateProfileStructA("Data", "B", data, sizeof data, kFile));
    ASSERT_TRUE(WritePrivateProfileStructA("Other", "C", data, sizeof data, kFile));
    // The null data alone makes this a deletion, whatever size is given with it.
    ASSERT_TRUE(WritePrivateProfileStructA("Data", "A", nullptr, sizeof data, kFile));
    EXPECT_EQ(KeyNames("Data"), Strings({"B"}));
    ASSERT_TRUE(WritePrivateProfileStructA("Data", nullptr, nullptr, 0, kFile));
    EXPECT_EQ(SectionNames(), Strings({"Other"}));
}

}  // namespace
}  // namespace w95
