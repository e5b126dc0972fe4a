// What a value reads as: blanks, quotes, defaults, numbers.
#include "profile_test.h"

namespace w95 {
namespace {

// The expected values below depend on these exact blanks and quotes, so a change here has to be
// followed in the cases and in the list of keys.
constexpr const char* kValues =
    "[Values]\r\n"
    "plain=text\r\n"
    "padded =   spaced out  \t\r\n"
    "double=\"quoted text\"\r\n"
    "single='quoted'\r\n"
    "mismatched=\"half'\r\n"
    "lonequote=\"\r\n"
    "empty=\r\n"
    "bare\r\n"
    "; comment=not a key\r\n";

struct ValueCase {
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
    DWORD lastError;
};

class ValueTest : public ProfileTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTest, ReadsAsWindowsReadsIt) {
    const ValueCase& c = GetParam();
    WriteHostFile(kFile, kValues);
    char buffer[64];
    // 12345 is neither of the codes expected, so a call that leaves the last error alone fails the
    // test even if it reads the right text.
    SetLastError(12345);
    DWORD length = GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer, sizeof buffer, kFile);
    EXPECT_EQ(std::string(buffer), c.expected);
    // The returned length leaves out the closing NUL.
    EXPECT_EQ(length, std::string(c.expected).size());
    EXPECT_EQ(GetLastError(), c.lastError);
}

// Quotes come off only as a matching pair: "half' keeps both its marks, and a lone quote stays
// because it can't both open and close. empty= is a key with an empty value, so its fallback is
// not used. A fallback loses its trailing blanks, and a null one reads as an empty string.
INSTANTIATE_TEST_SUITE_P(
    Profile, ValueTest,
    ::testing::Values(ValueCase{"Values", "plain", "x", "text", ERROR_SUCCESS},
                      ValueCase{"Values", "padded", "x", "spaced out", ERROR_SUCCESS},
                      ValueCase{"Values", "double", "x", "quoted text", ERROR_SUCCESS},
                      ValueCase{"Values", "single", "x", "quoted", ERROR_SUCCESS},
                      ValueCase{"Values", "mismatched", "x", "\"half'", ERROR_SUCCESS},
                      ValueCase{"Values", "lonequote", "x", "\"", ERROR_SUCCESS},
                      ValueCase{"Values", "empty", "x", "", ERROR_SUCCESS},
                      ValueCase{"Values", "bare", "x", "x", ERROR_FILE_NOT_FOUND},  // no '=': no key
                      ValueCase{"Values", "; comment", "x", "x", ERROR_FILE_NOT_FOUND},
                      ValueCase{"Values", "missing", "fallback", "fallback", ERROR_FILE_NOT_FOUND},
                      ValueCase{"Values", "missing", "trailing   ", "trailing", ERROR_FILE_NOT_FOUND},
                      ValueCase{"Values", "missing", nullptr, "", ERROR_FILE_NOT_FOUND},
                      ValueCase{"Nowhere", "plain", "fallback", "fallback", ERROR_FILE_NOT_FOUND}));

// A key with nothing after its '=' is still listed; what counts is the sign, not the value.
TEST_F(ProfileTest, CommentsAndLinesWithoutEqualsSignAreNotKeys) {
    WriteHostFile(kFile, kValues);
    EXPECT_EQ(KeyNames("Values"), Strings({"plain", "padded", "double", "single", "mismatched", "lonequote", "empty"}));
}

TEST_F(ProfileTest, AMissingFileReadsAsEmpty) {
    EXPECT_EQ(Get("Any", "key", "C:\\WINDOWS\\ABSENT.INI", "fallback"), "fallback");
    EXPECT_EQ(SectionNames("C:\\WINDOWS\\ABSENT.INI"), Strings());
    EXPECT_EQ(GetPrivateProfileIntA("Any", "key", 7, "C:\\WINDOWS\\ABSENT.INI"), 7u);
}

// The default and the result share their memory here, so the buffer may not be cleared before the
// default has been read. 14 is the length of the text without its NUL.
TEST_F(ProfileTest, TheDefaultMayBeTheBufferItself) {
    char buffer[32] = "kept as it was";
    EXPECT_EQ(GetPrivateProfileStringA("Any", "missing", buffer, buffer, sizeof buffer, kFile), 14u);
    EXPECT_STREQ(buffer, "kept as it was");
}

// expected is unsigned like the function's result, so a negative number stands as its 32-bit
// pattern: -6 is 4294967290.
struct IntCase {
    const char* value;  // null: the key is missing
    INT fallback;
    UINT expected;
};

class IntTest : public ProfileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntTest, ReadsTheLeadingNumber) {
    const IntCase& c = GetParam();
    if (c.value) {
        ASSERT_TRUE(Set("Numbers", "n", c.value));
    }
    EXPECT_EQ(GetPrivateProfileIntA("Numbers", "n", c.fallback, kFile), c.expected) << (c.value ? c.value : "missing");
}

// A value without leading digits gives 0, not the fallback: 0x1F stops at the x, "- 6" at the
// blank. Matching quotes come off before the number is read. 4294967297 is 2^32 + 1 and wraps to
// 1; its negative wraps to -1, which is 4294967295 unsigned.
INSTANTIATE_TEST_SUITE_P(Profile, IntTest,
                         ::testing::Values(IntCase{"42", 5, 42}, IntCase{"  42  ", 5, 42}, IntCase{"102abc", 5, 102},
                                           IntCase{"abc", 5, 0}, IntCase{"", 5, 0}, IntCase{"'7'", 5, 7},
                                           IntCase{"\"  45\"", 5, 45},  // blanks before the digits
                                           IntCase{"' -6'", 5, static_cast<UINT>(-6)}, IntCase{"- 6", 5, 0},
                                           IntCase{"+8", 5, 8}, IntCase{"-5", 5, static_cast<UINT>(-5)},
                                           IntCase{"0x1F", 5, 0}, IntCase{"0X10", 5, 0},  // decimal digits only
                                           IntCase{"4294967295", 5, 4294967295u},
                                           IntCase{"4294967297", 5, 1},  // beyond 32 bits: wraps
                                           IntCase{"-4294967297", 5, 4294967295u}, IntCase{nullptr, 5, 5},
                                           IntCase{nullptr, -3, static_cast<UINT>(-3)}));

}  // namespace
}  // namespace w95
