// The help program's command lines and the request each makes.
#include <gtest/gtest.h>

#include "help_request.h"

namespace {

using w95::winhelp::ParseHelpCommandLine;

// The cases cover a number joined to the option, unquoted spaces in a path, an upper-case option
// with blanks around a quoted path, no option, and an empty line.
TEST(HelpRequestTest, TheContextComesAfterTheOptionAndTheFileIsTheRest) {
    struct Case {
        std::string line, topic, file;
    } cases[] = {
        {"-n1234 C:\\Program Files\\Mendwell\\Advisor\\KP_DISK32.HLP", "1234",
         "C:\\Program Files\\Mendwell\\Advisor\\KP_DISK32.HLP"},
        {"-n 42 X.HLP", "42", "X.HLP"},
        {"  -N7   \"C:\\A B\\X.HLP\"  ", "7", "C:\\A B\\X.HLP"},
        {"C:\\HELP\\X.HLP", "", "C:\\HELP\\X.HLP"},
        {"", "", ""},
    };
    // The line is added to each message, so a failure names its case.
    for (const Case& c : cases) {
        auto request = ParseHelpCommandLine(c.line);
        EXPECT_EQ(request.topic, c.topic) << c.line;
        EXPECT_EQ(request.file, c.file) << c.line;
    }
}

}  // namespace
