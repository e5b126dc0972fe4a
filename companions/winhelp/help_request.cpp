/*
 * Splits a help command line from left to right with one shared position: an optional -n and its
 * topic word, then everything left as the file.
 */
#include "help_request.h"

namespace w95::winhelp {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void SkipBlanks(const std::string& text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

std::string Word(const std::string& text, size_t& pos) {
    size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

// Trailing blanks go first, so a closing quote followed by spaces is still recognised; a lone
// quote is kept.
std::string Unquoted(std::string text) {
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

HelpRequest ParseHelpCommandLine(const std::string& commandLine) {
    HelpRequest request;
    size_t pos = 0;
    SkipBlanks(commandLine, pos);
    // Blanks after the option are optional: "-n42 X.HLP" and "-n 42 X.HLP" both give topic 42.
    if (commandLine.compare(pos, 2, "-n") == 0 || commandLine.compare(pos, 2, "-N") == 0) {
        pos += 2;
        SkipBlanks(commandLine, pos);
        request.topic = Word(commandLine, pos);
        SkipBlanks(commandLine, pos);
    }
    request.file = Unquoted(commandLine.substr(pos));
    return request;
}

}  // namespace w95::winhelp
