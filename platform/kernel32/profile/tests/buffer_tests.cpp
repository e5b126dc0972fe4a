// Return counts and truncation for every buffer size that matters; nothing is written
// beyond the size the caller gave.
#include <functional>

#include "profile_test.h"

namespace w95 {
namespace {

// Fills the buffer before each call, so a '#' in the expected bytes marks a place the function
// must leave alone.
constexpr char kUnused = '#';

struct BufferCase {
    DWORD size;
    DWORD expectedCount;
    std::string expectedBytes;  // the first `size` bytes of the buffer
};

using Reader = std::function<DWORD(LPSTR buffer, DWORD size)>;

// Calls the reader once per case on a freshly filled buffer. A case's size may be at most 64, the
// buffer's own size, or the subtraction for the untouched rest would wrap.
void ExpectTruncation(const Reader& read, const std::vector<BufferCase>& cases) {
    for (const BufferCase& c : cases) {
        char buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), kUnused);
        EXPECT_EQ(read(buffer, c.size), c.expectedCount) << "size " << c.size;
        // Built with an explicit length, so that NULs inside a list are compared instead of ending
        // the string.
        EXPECT_EQ(std::string(buffer, c.size), c.expectedBytes) << "size " << c.size;
        EXPECT_EQ(std::string(buffer + c.size, sizeof buffer - c.size), std::string(sizeof buffer - c.size, kUnused))
            << "written beyond size " << c.size;
    }
}

// The size may count the literal's own closing NUL: "abcde" with 6 is five letters and the
// terminator. It must not reach beyond that NUL.
std::string Bytes(const char* text, size_t size) {
    return std::string(text, size);
}

class BufferTest : public ProfileTest {
protected:
    // Section [cd] has no entries on purpose: it serves as the empty list.
    void SetUp() override {
        ProfileTest::SetUp();
        WriteHostFile(kFile, "[ab]\r\nk1=abcdef\r\nk22=x\r\n[cd]\r\n");
    }
};

// At size 7 the six letters and their NUL fit exactly and nothing is lost, unlike a list, which
// counts as cut when it fills the buffer. At size 20 the 13 bytes after the NUL stay untouched.
TEST_F(BufferTest, AValueIsCutToSizeMinusOne) {
    ExpectTruncation(
        [](LPSTR buffer, DWORD size) { return GetPrivateProfileStringA("ab", "k1", "", buffer, size, kFile); },
        {{0, 0, ""},
         {1, 0, Bytes("", 1)},
         {2, 1, Bytes("a", 2)},
         {6, 5, Bytes("abcde", 6)},
         {7, 6, Bytes("abcdef", 7)},
         {20, 6, std::string("abcdef") + '\0' + std::string(13, kUnused)}});
}

TEST_F(BufferTest, TheDefaultIsCutLikeAValue) {
    ExpectTruncation(
        [](LPSTR buffer, DWORD size) { return GetPrivateProfileStringA("ab", "none", "xyz", buffer, size, kFile); },
        {{0, 0, ""}, {1, 0, Bytes("", 1)}, {3, 2, Bytes("xy", 3)}, {4, 3, Bytes("xyz", 4)}});
}

// At size 7 there is room for 5 characters: "k1", its NUL and "k2", then the two closing NULs. At
// size 9 the list fits with one byte to spare, which keeps its '#'.
TEST_F(BufferTest, AKeyListIsCutToSizeMinusTwoAndEndsInTwoNuls) {
    // The whole list is "k1\0k22\0\0": 8 bytes, of which 7 count when there is room to
    // spare; a list that fills the buffer exactly counts as cut, as on Windows 95.
    ExpectTruncation(
        [](LPSTR buffer, DWORD size) { return GetPrivateProfileStringA("ab", nullptr, "", buffer, size, kFile); },
        {{0, 0, ""},
         {1, 0, Bytes("", 1)},
         {2, 0, Bytes("\0", 2)},
         {3, 1, Bytes("k\0", 3)},
         {4, 2, Bytes("k1\0", 4)},
         {5, 3, Bytes("k1\0\0", 5)},
         {7, 5, Bytes("k1\0k2\0", 7)},
         {8, 6, Bytes("k1\0k22\0", 8)},
         {9, 7, Bytes("k1\0k22\0\0#", 9)}});
}

// The whole list takes 7 bytes, so size 7 still cuts it to 5 characters and size 8 is the first to
// return all 6.
TEST_F(BufferTest, ASectionNameListIsCutLikeAKeyList) {
    // "ab\0cd\0\0"
    Reader names = [](LPSTR buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, kFile); };
    Reader namesThroughStrings = [](LPSTR buffer, DWORD size) {
        // A null section name selects the section list before the key and the default are looked
        // at, so both must have no effect.
        return GetPrivateProfileStringA(nullptr, "ignored", "ignored", buffer, size, kFile);
    };
    std::vector<BufferCase> cases = {{0, 0, ""},
                                     {1, 0, Bytes("", 1)},
                                     {2, 0, Bytes("\0", 2)},
                                     {5, 3, Bytes("ab\0\0", 5)},
                                     {6, 4, Bytes("ab\0c\0", 6)},
                                     {7, 5, Bytes("ab\0cd\0", 7)},
                                     {8, 6, Bytes("ab\0cd\0\0#", 8)}};
    ExpectTruncation(names, cases);
    ExpectTruncation(namesThroughStrings, cases);
}

// The section is asked for as "AB" but stands in the file as [ab], so the lookup must ignore case.
// At size 12 the cut falls just after the first entry's NUL, which is why the count is 10 and not
// 9.
TEST_F(BufferTest, ASectionIsCutLikeAKeyList) {
    // "k1=abcdef\0k22=x\0\0": 17 bytes, of which 16 count.
    ExpectTruncation([](LPSTR buffer, DWORD size) { return GetPrivateProfileSectionA("AB", buffer, size, kFile); },
                     {{0, 0, ""},
                      {1, 0, Bytes("", 1)},
                      {2, 0, Bytes("\0", 2)},
                      {12, 10, Bytes("k1=abcdef\0\0", 12)},
                      {16, 14, Bytes("k1=abcdef\0k22=\0", 16)},
                      {17, 15, Bytes("k1=abcdef\0k22=x\0", 17)},
                      {18, 16, Bytes("k1=abcdef\0k22=x\0\0#", 18)}});
}

TEST_F(BufferTest, EmptyListsEndInTwoNulsButAMissingFileHasNoSectionList) {
    ExpectTruncation(
        [](LPSTR buffer, DWORD size) { return GetPrivateProfileStringA("cd", nullptr, "", buffer, size, kFile); },
        {{1, 0, Bytes("", 1)}, {2, 0, Bytes("\0", 2)}, {3, 0, Bytes("\0\0#", 3)}});
    // A section that is not there gives the same bytes as an empty one; only the last error
    // differs.
    ExpectTruncation([](LPSTR buffer, DWORD size) { return GetPrivateProfileSectionA("missing", buffer, size, kFile); },
                     {{2, 0, Bytes("\0", 2)}});
    // For a missing file the result is an empty string, not an empty list: one NUL, and the second
    // byte keeps its '#'.
    ExpectTruncation([](LPSTR buffer,
                        DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, "C:\\WINDOWS\\ABSENT.INI"); },
                     {{1, 0, Bytes("", 1)}, {2, 0, Bytes("\0#", 2)}, {3, 0, Bytes("\0##", 3)}});
}

// The size of 10 is deliberate: only the null buffer can make the result 0. The calls cover both
// the string copy and the list copy.
TEST_F(BufferTest, ANullBufferReceivesNothing) {
    EXPECT_EQ(GetPrivateProfileStringA("ab", "k1", "", nullptr, 10, kFile), 0u);
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", nullptr, 10, kFile), 0u);
    EXPECT_EQ(GetPrivateProfileSectionA("ab", nullptr, 10, kFile), 0u);
}

}  // namespace
}  // namespace w95
