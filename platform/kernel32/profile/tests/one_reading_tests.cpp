// One file, one reading: whatever the process that wrote a file reads from its cache is
// what a process that has never seen the file reads from the disk.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "profile_query.h"
#include "profile_test.h"

namespace w95 {
namespace {

// A write: a key (or a deletion, with null key or value), or a whole section.
struct Step {
    const char* section;
    const char* key;
    const char* value;
    std::string sectionLines;  // WritePrivateProfileSectionA's double-NUL list, when not empty
};

// The empty section lines make Apply choose WritePrivateProfileStringA.
Step Write(const char* section, const char* key, const char* value) {
    return {section, key, value, {}};
}

// The lines must not be empty: Apply would then take the null key and value for a deletion of the
// section. Lists with NULs inside need the s suffix on their literals, since a plain literal would
// be cut at its first NUL.
Step WriteSection(const char* section, std::string lines) {
    return {section, nullptr, nullptr, std::move(lines)};
}

// Keeps a null pointer apart from an empty text. A std::string cannot be built from a null
// pointer, so the test comes first.
std::optional<std::string> Text(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// The fallback is a text that no case stores, so an answer of "9:<default>" means that the key was
// not found.
ProfileQuery Value(const char* section, const char* key, DWORD size = 64) {
    return {ProfileQuery::Kind::kString, Text(section), Text(key), "<default>", size};
}

// A null key asks for the names of the section's keys. The empty fallback makes a missing section
// give a count of 0.
ProfileQuery Keys(const char* section, DWORD size = 64) {
    return {ProfileQuery::Kind::kString, Text(section), std::nullopt, "", size};
}

// A null section asks for the names of the file's sections.
ProfileQuery SectionNames(DWORD size = 64) {
    return {ProfileQuery::Kind::kString, std::nullopt, std::nullopt, "", size};
}

ProfileQuery Lines(const char* section, DWORD size = 64) {
    return {ProfileQuery::Kind::kSection, Text(section), std::nullopt, std::nullopt, size};
}

// No buffer is involved, so the size is 0. The fallback 7 comes with last error 2 when the key is
// missing, which tells it from a stored 7.
ProfileQuery Number(const char* section, const char* key, INT fallback = 7) {
    return {ProfileQuery::Kind::kInt, Text(section), Text(key), std::nullopt, 0, fallback};
}

// The size is that of the structure in bytes, not of its text. The text holds two hex digits for
// each byte and two more for a checksum.
ProfileQuery Struct(const char* section, const char* key, DWORD size) {
    return {ProfileQuery::Kind::kStruct, Text(section), Text(key), std::nullopt, size};
}

// One answer serves both readers: the writing process and the fresh one are compared with the same
// text.
struct Expectation {
    ProfileQuery query;
    std::string answer;  // as AnswerOf gives it
};

struct ReadingCase {
    const char* name;
    const char* before;  // null: no file yet
    std::vector<Step> steps;
    std::vector<Expectation> expectations;
};

// Names the query in a failure message by the arguments the reader program gets, each in brackets.
std::string Describe(const ProfileQuery& query) {
    std::string text;
    for (const std::string& argument : ToArguments(query)) text += "[" + argument + "]";
    return text;
}

class OneReadingTest : public ProfileTest, public ::testing::WithParamInterface<ReadingCase> {
protected:
    // Returns nothing because ASSERT_TRUE can only be used in a void function. A failure leaves
    // this function but not the test that called it.
    static void Apply(const Step& step) {
        // For a section, c_str passes the NULs inside the list and adds one at the end, so a list
        // that ends in \0 is closed by two.
        BOOL written = step.sectionLines.empty()
                           ? WritePrivateProfileStringA(step.section, step.key, step.value, kFile)
                           : WritePrivateProfileSectionA(step.section, step.sectionLines.c_str(), kFile);
        ASSERT_TRUE(written) << (step.section ? step.section : "") << " " << (step.key ? step.key : "");
    }

    // The answers of the reader program, started afresh on the machine.
    static std::vector<std::string> FreshAnswers(const std::vector<Expectation>& expectations) {
        // The program's own path comes first as argv[0], then the profile file, then the arguments
        // of each query in order. The answers come back in that order too.
        std::vector<std::string> arguments = {PROFILE_READER_PATH, kFile};
        for (const Expectation& expectation : expectations)
            for (std::string& argument : ToArguments(expectation.query)) arguments.push_back(std::move(argument));
        // The pointers lead into the strings of the vector above, so they are taken only once it
        // is complete. Another push_back could move the strings and leave the pointers dangling.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);

        int out[2];
        // An empty result stands for any failure here. The caller sees it as a wrong number of
        // answers.
        if (pipe(out) != 0) return {};
        // Empties the stdio buffers before the fork, so that the child does not start with a copy
        // of output still waiting to be written.
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // The program's standard output becomes the pipe. Both original descriptors are closed
            // afterwards, as the copy on STDOUT_FILENO is enough.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit leaves without running the exit handlers copied
            // from the test process, and the status 127 makes the parent drop the answers.
            _exit(127);
        }
        // The parent must give up its own write end. Otherwise read would not report the end of
        // the data after the child has exited, and the loop below would wait forever.
        close(out[1]);
        std::string text;
        char chunk[4096];
        // Reads to the end before waiting for the child. In the other order, a child that filled
        // the pipe would block while the parent waited for it to exit.
        for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(got));
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
        std::vector<std::string> answers;
        std::istringstream lines(text);
        // One line is one answer. This holds because AnswerOf turns line breaks in the data into
        // hex escapes.
        for (std::string line; std::getline(lines, line);) answers.push_back(line);
        return answers;
    }
};

TEST_P(OneReadingTest, TheWriterReadsWhatAFreshProcessReads) {
    const ReadingCase& c = GetParam();
    if (c.before) WriteHostFile(kFile, c.before);
    for (const Step& step : c.steps) Apply(step);
    // The writer is asked before the flush, so its answers include changes that need not have
    // reached the disk yet.
    for (const Expectation& expectation : c.expectations)
        EXPECT_EQ(AnswerOf(expectation.query, kFile), expectation.answer) << "writer: " << Describe(expectation.query);
    // The fresh process sees only the disk, so the file must be written out before it starts.
    Flush();
    std::vector<std::string> fresh = FreshAnswers(c.expectations);
    // Stops the test here on a short or empty result, since the loop below uses one index for both
    // lists.
    ASSERT_EQ(fresh.size(), c.expectations.size()) << "the reader program failed";
    for (size_t i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(fresh[i], c.expectations[i].answer) << "fresh process: " << Describe(c.expectations[i].query);
}

using namespace std::string_literals;

// An answer is the returned count, a colon and the bytes written; " !2" is the last error, file
// not found. In the first case "wk=wv" and "other=1" with their NULs take 6 and 8 characters, so
// the count is 14. The list ab, cd needs 7 bytes with its double NUL: a buffer of 7 reports 5, the
// size less 2, while 8 reports the true 6. Numbers wrap at 32 bits, so 4294967297 reads as 1 and
// -17 as 4294967279. In "01ABFFAB" the last AB is the low byte of 01+AB+FF, so 3 bytes match and 2
// do not.
INSTANTIATE_TEST_SUITE_P(
    Profile, OneReadingTest,
    ::testing::Values(
        ReadingCase{"BlanksAroundNamesAreTrimmedWhenWrittenAndLookedUp",
                    nullptr,
                    {Write(" ws ", " wk ", " wv "), Write("\tws", "other\t", "1")},
                    {{Value("ws", "wk"), R"(2:wv\0)"},
                     {Value(" ws ", " wk "), R"(2:wv\0)"},
                     {Value("WS", "\tWK"), R"(2:wv\0)"},
                     {Keys(" ws"), R"(9:wk\0other\0\0)"},
                     {SectionNames(), R"(3:ws\0\0)"},
                     {Lines("ws "), R"(14:wk=wv\0other=1\0\0)"}}},
        ReadingCase{
            "AKeyWrittenAsACommentIsAComment",
            nullptr,
            {Write("S", ";c", "v"), Write("S", "k", "1"), Write("S", ";c", "w")},
            {{Value("S", ";c"), R"(9:<default>\0 !2)"}, {Keys("S"), R"(2:k\0\0)"}, {Lines("S"), R"(4:k=1\0\0)"}}},
        ReadingCase{"ASectionNameEndsAtItsFirstClosingBracket",
                    "[x]\r\nold=1\r\n",
                    {Write("x]y", "k", "v")},
                    {{Value("x]y", "k"), R"(9:<default>\0 !2)"},
                     {Value("x", "old"), R"(1:1\0)"},
                     {Value("x", "k"), R"(9:<default>\0 !2)"},
                     {SectionNames(), R"(4:x\0x\0\0)"}}},
        ReadingCase{"AKeyThatOpensABracketStartsASection",
                    nullptr,
                    {Write("S", "[k", "v"), Write("S", "after", "1")},
                    {{Value("S", "[k"), R"(9:<default>\0 !2)"},
                     {Keys("S"), R"(6:after\0\0)"},
                     {SectionNames(), R"(6:S\0k=v\0\0)"}}},
        ReadingCase{"ALineBreakEndsANameOrAValueSoThatNoWriteAddsLines",
                    "[S]\r\nk=0\r\n",
                    {Write("S", "k", "1\nm=3"), Write("S", "n", "4\r\n[T]\r\nj=2"), Write("U\r\nx=9\r\n[V", "k", "v"),
                     WriteSection("W", "a=1\n[X]\0b=2\0"s)},
                    {{Value("S", "k"), R"(1:1\0)"},
                     {Keys("S"), R"(4:k\0n\0\0)"},
                     {Value("S", "n"), R"(1:4\0)"},
                     {Value("U", "k"), R"(1:v\0)"},
                     {Lines("W"), R"(8:a=1\0b=2\0\0)"},
                     {SectionNames(), R"(6:S\0U\0W\0\0)"}}},
        ReadingCase{"AKeyNameEndsAtItsFirstEqualsSign",
                    nullptr,
                    {Write("S", "a=b", "v")},
                    {{Value("S", "a"), R"(3:b=v\0)"}, {Value("S", "a=b"), R"(9:<default>\0 !2)"}}},
        ReadingCase{"ALineWithoutEqualsSignIsNoKeyButALineOfTheSection",
                    "[S]\r\nbare\r\nk=1\r\n",
                    {},
                    {{Value("S", "bare"), R"(9:<default>\0 !2)"},
                     {Number("S", "bare"), "7 !2"},
                     {Keys("S"), R"(2:k\0\0)"},
                     {Lines("S"), R"(9:bare\0k=1\0\0)"}}},
        ReadingCase{"AKeyWrittenBesideALineOfTheSameNameIsAdded",
                    "[S]\r\nbare\r\n",
                    {Write("S", "bare", "x")},
                    {{Value("S", "bare"), R"(1:x\0)"}, {Lines("S"), R"(12:bare\0bare=x\0\0)"}}},
        ReadingCase{
            "LinesEndingInALoneCarriageReturnReadLikeCrLf",
            "[A]\rx=1\r[B]\ry=2\r",
            {Write("A", "z", "3")},
            {{SectionNames(), R"(4:A\0B\0\0)"}, {Value("B", "y"), R"(1:2\0)"}, {Lines("A"), R"(8:x=1\0z=3\0\0)"}}},
        ReadingCase{"EmptyNamesAreNotListed",
                    "[]\r\nk=1\r\n[S]\r\n=v\r\nj=2\r\n",
                    {},
                    {{SectionNames(), R"(2:S\0\0)"},
                     {Value("", "k"), R"(1:1\0)"},
                     {Keys("S"), R"(2:j\0\0)"},
                     {Value("S", ""), R"(1:v\0)"}}},
        ReadingCase{"AListThatFillsTheBufferExactlyCountsAsCut",
                    "[ab]\r\nk1=x\r\n[cd]\r\n",
                    {},
                    {{SectionNames(7), R"(5:ab\0cd\0\0)"},
                     {SectionNames(8), R"(6:ab\0cd\0\0)"},
                     {Keys("ab", 4), R"(2:k1\0\0)"},
                     {Lines("ab", 6), R"(4:k1=x\0\0)"},
                     {Value("ab", "k1", 2), R"(1:x\0)"}}},
        ReadingCase{"AMissingFileHasNoSectionsAndAnswersTheDefaults",
                    nullptr,
                    {Write("S", nullptr, nullptr)},
                    {{SectionNames(), R"(0:\0 !2)"},
                     {Keys("S"), R"(0:\0\0 !2)"},
                     {Lines("S"), R"(0:\0\0 !2)"},
                     {Value("S", "k"), R"(9:<default>\0 !2)"},
                     {Number("S", "k", -3), "4294967293 !2"}}},
        ReadingCase{"NumbersReadAsTheCRuntimeConvertsThem",
                    "[N]\r\nblanks=\"  45\"\r\nhex=0X10\r\nnegative=-17\r\nlong=4294967297\r\nplus=+8\r\n"
                    "tail=12abc\r\nnone=abc\r\nempty=\r\n",
                    {},
                    {{Number("N", "blanks"), "45"},
                     {Number("N", "hex"), "0"},
                     {Number("N", "negative"), "4294967279"},
                     {Number("N", "long"), "1"},
                     {Number("N", "plus"), "8"},
                     {Number("N", "tail"), "12"},
                     {Number("N", "none"), "0"},
                     {Number("N", "empty"), "0"},
                     {Number("N", "missing"), "7 !2"}}},
        ReadingCase{
            "ASectionLineThatIsAHeaderStartsASection",
            "[S]\r\nold=1\r\n[U]\r\nu=1\r\n",
            {WriteSection(" S ", "a=1\0[T]\0b=2\0"s)},
            {{SectionNames(), R"(6:S\0T\0U\0\0)"}, {Lines("S"), R"(4:a=1\0\0)"}, {Value("T", "b"), R"(1:2\0)"}}},
        ReadingCase{
            "OnlyTheFirstOfRepeatedSectionsIsReadAndWritten",
            "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n",
            {Write("A", "j", "4")},
            {{Value("A", "j"), R"(1:4\0)"}, {Keys("a"), R"(4:k\0j\0\0)"}, {SectionNames(), R"(6:A\0B\0a\0\0)"}}},
        ReadingCase{"DeletedKeysAndSectionsAreGoneWithAllTheirLines",
                    "[A]\r\nx=1\r\nx=2\r\ny=3\r\n[B]\r\n; b\r\nz=4\r\n[b]\r\nw=5\r\n",
                    {Write("a", " X ", nullptr), Write(" B", nullptr, nullptr)},
                    {{Keys("A"), R"(2:y\0\0)"}, {SectionNames(), R"(2:A\0\0)"}}},
        ReadingCase{"ValuesLoseBlanksAndQuotesAndStayOnOneLine",
                    nullptr,
                    {Write("S", "q", "  \"quoted \"  "), Write("S", "n", "1\r\n[Injected]\r\ny=2"),
                     Write("S", "s", "01ABFFAB")},
                    {{Value("S", "q"), R"(7:quoted \0)"},
                     {Value("S", "n"), R"(1:1\0)"},
                     {SectionNames(), R"(2:S\0\0)"},
                     {Struct("S", "s", 3), "TRUE 01ABFF"},
                     {Struct("S", "s", 2), "FALSE !13"}}}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace w95
