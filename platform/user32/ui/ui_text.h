// Text helpers shared by the journal, the scripts and the terminal: quoting that keeps a
// value on one line, patterns with * and ?, and labels without their mnemonic mark.
#pragma once
#include <string>

namespace w95::ui {

// "text" in double quotes; backslash, quote and control characters escaped (\\ \" \n \r
// \t \xHH), so that any text stays on one line. Other bytes pass unchanged.
std::string Quote(const std::string& text);

// Reads a value written by Quote (or a bare word when it does not start with a quote)
// from `line` at `pos`, leaving `pos` after it. False on an unterminated quote or a bad
// escape.
bool ReadValue(const std::string& line, size_t& pos, std::string& value);

// Matches `text` against a pattern where * stands for any run of characters and ? for
// one, without regard to case.
bool MatchesPattern(const std::string& pattern, const std::string& text);

// A control's label as a person reads it: "&Yes" -> "Yes", "Save && Exit" -> "Save & Exit".
std::string WithoutMnemonic(const std::string& label);

// Compares two labels as a person would: without regard to case or mnemonic marks.
bool SameLabel(const std::string& a, const std::string& b);

}  // namespace w95::ui
