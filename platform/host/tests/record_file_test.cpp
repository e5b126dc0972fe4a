// Record files of "key=value" lines, and numbers read from their values.
#include <cerrno>
#include <cstdint>

#include "host/record_file.h"
#include "host_folder.h"

namespace w95::host {
namespace {

// Format and Parse have to agree on where a key ends: "prop=Name=With=Equals=FF" splits at the
// first '=' into "prop" and "Name=With=Equals=FF".
TEST(RecordText, KeepsFieldsInOrderWithRepeatedKeysAndEqualsInValues) {
    Record record;
    record.Add("handle", "1002A");
    record.Add("prop", "Name=With=Equals=FF");
    record.Add("prop", "plain=7");
    // Each of the two breaks becomes one blank, so the value comes back as "two lines " with the
    // blank at its end kept.
    record.Add("command", "two\nlines\r");
    std::string text = record.Format();
    EXPECT_EQ(text, "handle=1002A\nprop=Name=With=Equals=FF\nprop=plain=7\ncommand=two lines \n");
    Record parsed = Record::Parse(text);
    // Fewer fields must stop the test here, since Fields()[2] is read below without a check.
    ASSERT_EQ(parsed.Fields().size(), 4u);
    EXPECT_EQ(parsed.Text("prop"), "Name=With=Equals=FF") << "the first of a repeated key";
    EXPECT_EQ(parsed.Fields()[2].value, "plain=7");
    EXPECT_EQ(parsed.Text("command"), "two lines ");
    EXPECT_EQ(parsed.Find("missing"), nullptr);
    EXPECT_EQ(parsed.Text("missing"), "");
}

TEST(RecordText, PassesOverLinesWithoutEqualsAndCarriageReturns) {
    // Five lines, of which "garbage" and the empty one have no '='. The '\r' has to go before the
    // value is read as a number, since "12\r" is none; the line that starts with '=' gives a field
    // with an empty key.
    Record parsed = Record::Parse("garbage\r\npid=12\r\n\n=empty key\nlast=no newline");
    ASSERT_EQ(parsed.Fields().size(), 3u);
    EXPECT_EQ(parsed.Number<int>("pid"), 12);
    EXPECT_EQ(parsed.Text(""), "empty key");
    EXPECT_EQ(parsed.Text("last"), "no newline");
}

TEST(RecordNumbers, OnlyAWholeNumberThatFitsIsANumber) {
    const struct {
        const char* text;
        int base;
        std::optional<uint32_t> number;
    } cases[] = {
        {"4321", 10, 4321},
        {"0", 10, 0},
        {"4294967295", 10, 4294967295u},
        {"FFFFFFFF", 16, 0xFFFFFFFFu},
        {"1002a", 16, 0x1002A},
        {"", 10, std::nullopt},
        {"4294967296", 10, std::nullopt},  // does not fit
        {"100000000", 16, std::nullopt},
        {"-1", 10, std::nullopt},
        {"+1", 10, std::nullopt},
        {" 12", 10, std::nullopt},
        {"12 ", 10, std::nullopt},
        {"12x", 10, std::nullopt},
        {"zz", 16, std::nullopt},
        {"0x10", 16, std::nullopt},
        {"1e3", 10, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseNumber<uint32_t>(c.text, c.base), c.number) << '"' << c.text << '"';
    // A minus sign is taken for a signed type, while "-1" above is refused for an unsigned one.
    EXPECT_EQ(ParseNumber<long long>("-17"), -17);
    // One more than the largest 64-bit signed number, 9223372036854775807.
    EXPECT_EQ(ParseNumber<long long>("9223372036854775808"), std::nullopt);
}

// A value that is no number ("start") and a missing key ("boots") give the same answer; a caller
// that must tell them apart needs Find.
TEST(RecordNumbers, AFieldThatIsNoNumberIsNothing) {
    Record record = Record::Parse("pid=12\nstart=soon\n");
    EXPECT_EQ(record.Number<unsigned>("pid"), 12u);
    EXPECT_EQ(record.Number<unsigned>("start"), std::nullopt);
    EXPECT_EQ(record.Number<unsigned>("boots"), std::nullopt);
}

class RecordFileTest : public HostFolderTest {};

TEST_F(RecordFileTest, AWrittenRecordReadsBackAndAMissingOneIsReported) {
    Record record;
    record.Add("pid", "77");
    record.Add("state", "running");
    int error = 0;
    ASSERT_TRUE(WriteRecordFile(PathOf("leader"), record, error));
    Record read;
    ASSERT_TRUE(ReadRecordFile(PathOf("leader"), read, error));
    EXPECT_EQ(read.Format(), record.Format());
    // The temporary file was renamed to "leader", so no second name remains.
    EXPECT_EQ(Names(), std::set<std::string>{"leader"});

    EXPECT_FALSE(ReadRecordFile(PathOf("none"), read, error));
    EXPECT_EQ(error, ENOENT);
    // The temporary file is made in the target's own folder, so a missing folder already fails
    // when that file is opened.
    EXPECT_FALSE(WriteRecordFile(PathOf("none/leader"), record, error));
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace w95::host
