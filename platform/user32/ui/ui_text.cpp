/*
 * Turns text into a quoted one-line form and back, and compares strings the way script patterns
 * and button labels need. ReadValue passes a value that starts with a quote to ReadQuoted, which
 * undoes the escapes Quote writes. The two must change together: an escape known only to Quote
 * would make ReadQuoted fail. MatchesPattern and SameLabel share SameLetter, so both compare byte
 * by byte without regard to case.
 */
#include "user32/ui/ui_text.h"

#include <cctype>
#include <cstdio>

namespace w95::ui {

std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': quoted += "\\\\"; break;
        case '"': quoted += "\\\""; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            // The unsigned copy matters: where char is signed, bytes from 0x80 up would be
            // negative and count as control characters. An escape takes four characters and a
            // terminator, which fills escape[5].
            if (byte < 0x20 || byte == 0x7F) {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02X", byte);
                quoted += escape;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Expects pos on the opening quote, which the loop's first step skips. On failure value keeps what
// was read so far.
static bool ReadQuoted(const std::string& line, size_t& pos, std::string& value) {
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++pos >= line.size()) return false;
        switch (line[pos]) {
        case '\\': value += '\\'; break;
        case '"': value += '"'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case 'x': {
            // Both digits must lie within the line. In \x0A they are 0 and 10, giving byte 10.
            int high = pos + 2 < line.size() ? HexDigit(line[pos + 1]) : -1;
            int low = high >= 0 ? HexDigit(line[pos + 2]) : -1;
            if (low < 0) return false;
            value += static_cast<char>(high * 16 + low);
            pos += 2;
            break;
        }
        default: return false;
        }
    }
    return false;
}

bool ReadValue(const std::string& line, size_t& pos, std::string& value) {
    value.clear();
    if (pos < line.size() && line[pos] == '"') return ReadQuoted(line, pos, value);
    while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) value += line[pos++];
    return true;
}

static bool SameLetter(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

bool MatchesPattern(const std::string& pattern, const std::string& text) {
    // Greedy match with one backtrack point, the last star seen.
    size_t p = 0, t = 0, star = std::string::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && SameLetter(pattern[p], text[t])))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string::npos) {
            // The last star takes in one more character and the rest of the pattern is tried
            // again. For *ab against aab, b fails on the second a, so resume goes from 0 to 1 and
            // ab matches from there.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string WithoutMnemonic(const std::string& label) {
    std::string plain;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            // A doubled mark yields one & and uses up both; a single one is dropped, even at the
            // end.
            if (i + 1 < label.size() && label[i + 1] == '&') plain += label[++i];
            continue;
        }
        plain += label[i];
    }
    return plain;
}

bool SameLabel(const std::string& a, const std::string& b) {
    std::string plainA = WithoutMnemonic(a), plainB = WithoutMnemonic(b);
    if (plainA.size() != plainB.size()) return false;
    for (size_t i = 0; i < plainA.size(); ++i)
        if (!SameLetter(plainA[i], plainB[i])) return false;
    return true;
}

}  // namespace w95::ui
