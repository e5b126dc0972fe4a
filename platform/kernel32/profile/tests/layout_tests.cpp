// Where writes put sections and keys, and what a rewrite keeps of the file.
#include "profile_test.h"

namespace w95 {
namespace {

// One call of WritePrivateProfileStringA. A null value deletes the key, and a null key deletes the
// whole section.
struct Write {
    const char* section;
    const char* key;
    const char* value;
};

// The file before, the writes in order, and the exact bytes expected after a flush. Line ends and
// blank lines count, since the texts are compared whole.
struct LayoutCase {
    const char* name;
    const char* before;  // null: no file yet
    std::vector<Write> writes;
    const char* after;
};

class LayoutTest : public ProfileTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, WritesGiveTheFileLayoutOfWindows) {
    const LayoutCase& c = GetParam();
    // With a null text the file stays absent, so the first write has to create it.
    if (c.before) WriteHostFile(kFile, c.before);
    for (const Write& write : c.writes)
        ASSERT_TRUE(Set(write.section, write.key, write.value)) << write.section << " " << (write.key ? write.key : "");
    // The flush comes after the last write, so a case checks the joint result of its writes and
    // not the file between them.
    EXPECT_EQ(FlushedText(), c.after);
}

// Each case gives its name, the file before, the writes and the file after. In the first, key c
// joins [One] although [Two] was added in between: only a new section goes to the end of the file.
// In the comments case, z lands right after x=1 and before the blank line, so the gap ahead of [B]
// stays. In the deletion case, both x lines go, and [B] takes its comment and its trailing blank
// line with it.
INSTANTIATE_TEST_SUITE_P(
    Profile, LayoutTest,
    ::testing::Values(
        LayoutCase{"NewSectionsAndKeysGoToTheEnd",
                   nullptr,
                   {{"One", "a", "1"}, {"Two", "b", "2"}, {"One", "c", "3"}, {"Three", "d", "4"}},
                   "[One]\r\na=1\r\nc=3\r\n[Two]\r\nb=2\r\n[Three]\r\nd=4\r\n"},
        LayoutCase{
            "ASectionWrittenAnewAfterItsDeletionLandsAtTheEnd",
            nullptr,
            {{"One", "a", "1"}, {"Two", "b", "2"}, {"Three", "c", "3"}, {"One", nullptr, nullptr}, {"one", "a", "9"}},
            "[Two]\r\nb=2\r\n[Three]\r\nc=3\r\n[one]\r\na=9\r\n"},
        LayoutCase{"AKeyWrittenAnewAfterItsDeletionGoesToTheEndOfItsSection",
                   "[S]\r\na=1\r\nb=2\r\n[T]\r\nx=0\r\n",
                   {{"S", "a", nullptr}, {"S", "a", "3"}},
                   "[S]\r\nb=2\r\na=3\r\n[T]\r\nx=0\r\n"},
        LayoutCase{"ARewrittenKeyKeepsItsPlaceAndTheCaseItWasFirstWrittenWith",
                   "[Sec]\r\nKey=1\r\nOther=2\r\n",
                   {{"SEC", "KEY", "5"}, {"sec", "NEW", "6"}, {"SEC", "new", "7"}},
                   "[Sec]\r\nKey=5\r\nOther=2\r\nNEW=7\r\n"},
        LayoutCase{"CommentsBlankLinesAndLinesBeforeTheFirstSectionAreKept",
                   "; settings\r\n\r\n[A]\r\n; about x\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
                   {{"A", "z", "3"}},
                   "; settings\r\n\r\n[A]\r\n; about x\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        LayoutCase{"LinesEndingInLineFeedsAreRewrittenWithCrLf",
                   "[A]\nx = 1\n[B]\ny=2",
                   {{"B", "z", "3"}},
                   "[A]\r\nx = 1\r\n[B]\r\ny=2\r\nz=3\r\n"},
        LayoutCase{"DeletingAKeyOrASectionRemovesEveryLineOfIt",
                   "[A]\r\nx=1\r\nx=2\r\ny=3\r\n[B]\r\n; b\r\nz=4\r\n\r\n[C]\r\nw=5\r\n",
                   {{"a", "X", nullptr}, {"b", nullptr, nullptr}},
                   "[A]\r\ny=3\r\n[C]\r\nw=5\r\n"},
        LayoutCase{"ALineBreakInAValueCannotStartANewLine",
                   nullptr,
                   {{"A", "x", "1\r\n[Injected]\r\ny=2"}},
                   "[A]\r\nx=1\r\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The second write finds the entry under other capitals and changes only the value. Both lists
// therefore still give the spelling of the first write.
TEST_F(ProfileTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(Set("MixedCase", "KeyName", "value"));
    EXPECT_EQ(Get("MIXEDCASE", "keyname"), "value");
    EXPECT_EQ(Get("mixedcase", "KEYNAME"), "value");
    ASSERT_TRUE(Set("MIXEDCASE", "KEYNAME", "other"));
    EXPECT_EQ(SectionNames(), Strings({"MixedCase"}));
    EXPECT_EQ(KeyNames("mixedCASE"), Strings({"KeyName"}));
    EXPECT_EQ(Get("MixedCase", "KeyName"), "other");
}

TEST_F(ProfileTest, ListsGiveSectionsAndKeysInFileOrderAfterDeletesAndRewrites) {
    for (const char* section : {"C", "A", "B", "D"}) ASSERT_TRUE(Set(section, "k", "v"));
    // The order goes from C, A, B, D to C, B, D by the delete. Rewriting a key in B moves nothing,
    // and writing A again appends it: C, B, D, A.
    ASSERT_TRUE(Set("A", nullptr, nullptr));
    ASSERT_TRUE(Set("B", "k", "rewritten"));
    ASSERT_TRUE(Set("A", "k", "again"));
    EXPECT_EQ(SectionNames(), Strings({"C", "B", "D", "A"}));

    // D already holds k from the first loop, so its keys are k, z, y, x. Deleting y leaves k, z,
    // x, and the new value for k keeps k in front.
    for (const char* key : {"z", "y", "x"}) ASSERT_TRUE(Set("D", key, "1"));
    ASSERT_TRUE(Set("D", "y", nullptr));
    ASSERT_TRUE(Set("D", "k", "2"));
    EXPECT_EQ(KeyNames("D"), Strings({"k", "z", "x"}));
}

TEST_F(ProfileTest, DeletingWhatIsNotThereSucceedsAndCreatesNoFile) {
    // Deleting an absent key or section counts as success, but it must not mark the file as
    // changed, or the flush would create it.
    EXPECT_TRUE(Set("Missing", "key", nullptr));
    EXPECT_TRUE(Set("Missing", nullptr, nullptr));
    Flush();
    EXPECT_FALSE(HostFileExists(kFile));
}

TEST_F(ProfileTest, WritingASectionReplacesItsEntriesInPlaceAndKeepsItsComments) {
    WriteHostFile(kFile, "[A]\r\na=1\r\n[B]\r\n; keep me\r\nold=1\r\nolder=2\r\n[C]\r\nc=3\r\n");
    // The name b finds [B], whose header keeps its capital. The comment stays ahead of the new
    // entries, and both old keys are gone, not merged with the new ones.
    ASSERT_TRUE(WritePrivateProfileSectionA("b", "new=1\0newer=2\0", kFile));
    ASSERT_TRUE(WritePrivateProfileSectionA("D", "d=4\0", kFile));
    EXPECT_EQ(FlushedText(), "[A]\r\na=1\r\n[B]\r\n; keep me\r\nnew=1\r\nnewer=2\r\n[C]\r\nc=3\r\n[D]\r\nd=4\r\n");

    // A null list removes the section with its header, so C is missing from the names below.
    ASSERT_TRUE(WritePrivateProfileSectionA("C", nullptr, kFile));
    EXPECT_EQ(SectionNames(), Strings({"A", "B", "D"}));
}

// The consolidation of the registry change log moves its header this way.
TEST_F(ProfileTest, ASectionReadDeletedAndWrittenBackLandsAtTheEnd) {
    WriteHostFile(kFile,
                  "[RM]\r\nLogCount=2\r\nMaxPathLen=40\r\n[CK 1]\r\nP=HKEY_USERS\\A\r\n[CK 2]\r\nP=HKEY_USERS\\B\r\n");
    char saved[100];
    // "LogCount=2" with its NUL is 11 characters and "MaxPathLen=40" with its NUL is 14, together
    // 25. The count is asserted because the same buffer is written back below, after the section
    // has been deleted from the file.
    ASSERT_EQ(GetPrivateProfileSectionA("RM", saved, sizeof saved, kFile), 25u);
    ASSERT_TRUE(Set("RM", nullptr, nullptr));
    EXPECT_EQ(SectionNames(), Strings({"CK 1", "CK 2"}));
    // A section is read in the same double-NUL form in which it is written, so the buffer goes
    // back unchanged.
    ASSERT_TRUE(WritePrivateProfileSectionA("RM", saved, kFile));
    EXPECT_EQ(SectionNames(), Strings({"CK 1", "CK 2", "RM"}));
    EXPECT_EQ(GetPrivateProfileIntA("RM", "MaxPathLen", 0, kFile), 40u);
}

}  // namespace
}  // namespace w95
