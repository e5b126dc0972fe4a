/*
 * Takes Windows command lines apart and puts arguments back into quoted form, working on strings
 * alone and keeping no state. A program start asks ProgramReadings for the candidate program
 * parts, then hands the arguments of the chosen one to SplitArguments. QuoteArgument goes the
 * other way: SplitArguments reads its result back as the one argument it was given.
 */
#include "kernel32/process/command_line.h"

namespace w95::session {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

size_t SkipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

}  // namespace

std::vector<ProgramAndArguments> ProgramReadings(const std::string& commandLine) {
    std::vector<ProgramAndArguments> readings;
    size_t start = SkipBlanks(commandLine, 0);
    if (start == commandLine.size()) return readings;
    if (commandLine[start] == '"') {
        size_t close = commandLine.find('"', start + 1);
        // Without a closing quote the program runs to the end of the line and the arguments are
        // empty.
        if (close == std::string::npos) close = commandLine.size();
        std::string program = commandLine.substr(start + 1, close - start - 1);
        size_t rest = SkipBlanks(commandLine, close + (close < commandLine.size() ? 1 : 0));
        readings.push_back({program, commandLine.substr(rest)});
        return readings;
    }
    for (size_t end = start; end <= commandLine.size();) {
        if (end == commandLine.size() || IsBlank(commandLine[end])) {
            size_t rest = SkipBlanks(commandLine, end);
            readings.push_back({commandLine.substr(start, end - start), commandLine.substr(rest)});
            if (rest == commandLine.size()) break;
            // Going on from the next word keeps the blanks between words inside the longer prefix:
            // "a  b c" gives "a", "a  b" and "a  b c".
            end = rest;
        } else {
            ++end;
        }
    }
    return readings;
}

std::vector<std::string> SplitArguments(const std::string& arguments) {
    std::vector<std::string> split;
    size_t at = SkipBlanks(arguments, 0);
    // Each pass starts on a character that is not blank, so an argument is pushed even when it
    // comes out empty: a bare "" yields one empty string.
    while (at < arguments.size()) {
        std::string argument;
        bool quoted = false;
        for (; at < arguments.size() && (quoted || !IsBlank(arguments[at])); ++at) {
            char c = arguments[at];
            if (c == '\\') {
                size_t backslashes = 0;
                while (at < arguments.size() && arguments[at] == '\\') {
                    ++backslashes;
                    ++at;
                }
                // Three backslashes and a quote add 3 / 2 = 1 backslash and a literal quote. Two
                // add one backslash, and the quote then opens or closes a group. Before anything
                // else all of them are kept.
                bool beforeQuote = at < arguments.size() && arguments[at] == '"';
                argument.append(beforeQuote ? backslashes / 2 : backslashes, '\\');
                if (beforeQuote && backslashes % 2 == 1)
                    argument += '"';  // an escaped quote, taken literally
                else
                    --at;  // the quote (or the next character) is looked at again
            } else if (c == '"') {
                // Inside quotes, a doubled quote stands for one.
                if (quoted && at + 1 < arguments.size() && arguments[at + 1] == '"') {
                    argument += '"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
            } else {
                argument += c;
            }
        }
        split.push_back(argument);
        at = SkipBlanks(arguments, at);
    }
    return split;
}

std::string QuoteArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote itself escaped.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

}  // namespace w95::session
