// What a Windows Help command line asks for: "[-n CONTEXT] FILE", the context number
// also written right after the option ("-n42"), the file the rest of the line.
#pragma once
#include <string>

namespace w95::winhelp {

struct HelpRequest {
    std::string topic;  // the context number as given, empty for the file's contents
    std::string file;   // without the quotes it may be written in
};

HelpRequest ParseHelpCommandLine(const std::string& commandLine);

}  // namespace w95::winhelp
