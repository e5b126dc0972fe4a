// Windows command lines: the program part and the arguments, split the way
// CreateProcess and the C runtime of Windows split them. Internal to the personality.
#pragma once
#include <string>
#include <vector>

namespace w95::session {

struct ProgramAndArguments {
    std::string program;    // without quotes
    std::string arguments;  // the rest of the line after the blanks that end the program
};

// The readings of the program part, in the order CreateProcess tries them: a quoted
// program is the only reading; an unquoted line offers each blank-separated prefix,
// shortest first ("C:\Program" with arguments "Files\App.exe x", then
// "C:\Program Files\App.exe" with "x", ...). Empty for a blank line.
std::vector<ProgramAndArguments> ProgramReadings(const std::string& commandLine);

// Arguments as the C runtime splits them: blanks separate, double quotes group,
// 2n backslashes before a quote stand for n backslashes, 2n+1 for n and a quote.
std::vector<std::string> SplitArguments(const std::string& arguments);

// One argument quoted for a command line when it needs it.
std::string QuoteArgument(const std::string& argument);

}  // namespace w95::session
