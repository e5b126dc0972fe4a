// The launcher's command lines and the topics they name.
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "topic_reference.h"

namespace {

// One command line and what it should yield. Where names is false the last two fields are not
// compared, so the cases leave them empty.
struct TopicCase {
    std::string line;
    bool names;  // whether the line names a topic at all
    std::string context;
    std::string helpFile;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TopicCase. It makes a failing case show its command line in quotes, which keeps blanks at either
// end visible.
void PrintTo(const TopicCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class TopicReferenceTest : public ::testing::TestWithParam<TopicCase> {};

TEST_P(TopicReferenceTest, NamesTheContextAndTheFile) {
    const TopicCase& c = GetParam();
    HELP_TOPIC topic;
    // This has to be an ASSERT, and the return below has to follow it: the parser writes nothing
    // into topic when it refuses a line, so the comparisons would read uninitialized buffers.
    ASSERT_EQ(ParseTopicReference(c.line.c_str(), &topic), c.names ? TRUE : FALSE);
    if (!c.names) return;
    EXPECT_STREQ(topic.szContext, c.context.c_str());
    EXPECT_STREQ(topic.szHelpFile, c.helpFile.c_str());
}

// The two long cases lie on either side of MAX_PATH, which is 260. With 250 letters the name takes
// 253 + 1 + 4 = 258 characters and fits with its closing zero; with 260 letters it would take 268
// and is refused.
INSTANTIATE_TEST_SUITE_P(KpForm, TopicReferenceTest,
                         ::testing::Values(TopicCase{"KP_DISK 1234 32", true, "1234", "KP_DISK32.HLP"},
                                           TopicCase{"  \tKP_DISK \t 1234\t32 \t ", true, "1234", "KP_DISK32.HLP"},
                                           TopicCase{"KP_DISK\t1234\t32", true, "1234", "KP_DISK32.HLP"},
                                           // The third word is the rest of the line.
                                           TopicCase{"KP_DISK 1234 32 B", true, "1234", "KP_DISK32 B.HLP"},
                                           // The number is taken as written.
                                           TopicCase{"KP_X 0042 Y", true, "0042", "KP_XY.HLP"},
                                           TopicCase{"KP_DISK 1234", false, "", ""},
                                           TopicCase{"KP_DISK 1234   ", false, "", ""},
                                           TopicCase{"KP_DISK", false, "", ""}, TopicCase{"KP_", false, "", ""},
                                           TopicCase{"KP_" + std::string(260, 'W') + " 1 X", false, "", ""},
                                           TopicCase{"KP_" + std::string(250, 'W') + " 1 X", true, "1",
                                                     "KP_" + std::string(250, 'W') + "X.HLP"}));

// Just one space is taken as the separator before the third word, so in "IDH_42  XY" the second
// space becomes the first character of the file name. The refused lines each stop at a different
// check: "IDH" is shorter than the four skipped characters, "IDH_" has nothing after them,
// "IDH_42" has no space after the number, "IDH_42 " has an empty third word, and 300 nines
// overflow the context buffer.
INSTANTIATE_TEST_SUITE_P(IdForm, TopicReferenceTest,
                         ::testing::Values(TopicCase{"DSK_HELP IDH_00042 XY", true, "42", "XYDSK_HELP.HLP"},
                                           TopicCase{"  DSK_HELP IDH_42 XY", true, "42", "XYDSK_HELP.HLP"},
                                           TopicCase{"DSK_HELP IDH_42  XY", true, "42", " XYDSK_HELP.HLP"},
                                           // No number is the number 0, as zeros alone are.
                                           TopicCase{"DSK_HELP IDH_0000 XY", true, "0", "XYDSK_HELP.HLP"},
                                           TopicCase{"DSK_HELP IDH_ XY", true, "0", "XYDSK_HELP.HLP"},
                                           TopicCase{"DSK_HELP IDH_4200 XY", true, "4200", "XYDSK_HELP.HLP"},
                                           // Whatever the four skipped characters are.
                                           TopicCase{"MY_HELP ABCD7 Z", true, "7", "ZMY_HELP.HLP"},
                                           // "KP_" only in its exact case starts the other form.
                                           TopicCase{"kp_disk IDH_7 32", true, "7", "32kp_disk.HLP"},
                                           TopicCase{"DSK_HELP IDH", false, "", ""},
                                           TopicCase{"DSK_HELP IDH_", false, "", ""},
                                           TopicCase{"DSK_HELP IDH_42", false, "", ""},
                                           TopicCase{"DSK_HELP IDH_42 ", false, "", ""},
                                           TopicCase{"DSK_HELP IDH_" + std::string(300, '9') + " XY", false, "", ""}));

// Form B needs both a space and an underscore somewhere in the line. "DSKHELP 42 XY" lacks the
// underscore, "DSK_HELP" lacks the space, and tabs do not stand in for it.
INSTANTIATE_TEST_SUITE_P(NeitherForm, TopicReferenceTest,
                         ::testing::Values(TopicCase{"", false, "", ""}, TopicCase{"   ", false, "", ""},
                                           TopicCase{"DSKHELP 42 XY", false, "", ""},
                                           TopicCase{"DSK_HELP", false, "", ""},
                                           TopicCase{"DSK_HELP\tIDH_42\tXY", false, "", ""}));

// Lines put together from the pieces of both forms: whatever they name fits the buffers.
TEST(TopicReferenceRandom, WhateverALineNamesFitsTheBuffers) {
    const char* const pieces[] = {"KP_", "DSK_HELP", "IDH_", "0", "42", " ", "\t", "_", "X"};
    // The fixed seed gives the same sequence of numbers on each run, so a failing line can be met
    // again.
    std::mt19937 random(1995);
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        // Between zero and nine pieces are joined, so the empty line is tried as well.
        for (size_t n = random() % 10; n > 0; --n) line += pieces[random() % std::size(pieces)];
        // About one line in four also gets a run of up to 599 letters, enough to overflow either
        // buffer if a length check were lost. The + 1 allows a place at the very end and keeps the
        // modulus from being zero for an empty line.
        if (random() % 4 == 0) line.insert(random() % (line.size() + 1), std::string(random() % 600, 'W'));
        HELP_TOPIC topic;
        if (!ParseTopicReference(line.c_str(), &topic)) continue;
        // Strictly less, because the closing zero needs a place too.
        EXPECT_LT(std::strlen(topic.szContext), sizeof topic.szContext) << line;
        EXPECT_NE(topic.szContext[0], '\0') << line;
        EXPECT_LT(std::strlen(topic.szHelpFile), sizeof topic.szHelpFile) << line;
    }
}

// A string_view must not be built from a null pointer, so the parser puts an empty string in its
// place, and that fits neither form.
TEST(TopicReferenceNull, ANullCommandLineNamesNoTopic) {
    HELP_TOPIC topic;
    EXPECT_FALSE(ParseTopicReference(nullptr, &topic));
}

}  // namespace
