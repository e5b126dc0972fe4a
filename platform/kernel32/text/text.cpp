#include "kernel32/text/text.h"

#include <cctype>
#include <cstring>

namespace w95 {

std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Names are compared a great many times; folding ASCII by hand is what the C locale's
// toupper does, without a call per character.
static int FoldCase(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int ca = FoldCase(static_cast<unsigned char>(*a));
        int cb = FoldCase(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0) return ca - cb;
    }
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareNoCase(a.c_str(), b.c_str()) == 0;
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

static bool SameLetter(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// Backtracks to the last star only, which is enough: whatever an earlier star took, a
// later one can take in its place. So a pattern costs at most its length times the name's.
static bool MatchFrom(const char* pattern, const char* name) {
    const char* afterStar = nullptr;  // the pattern just past the last star
    const char* starEnd = nullptr;    // where that star's run in the name ends for now
    for (;;) {
        if (*pattern == '*') {
            while (*pattern == '*') ++pattern;
            afterStar = pattern;
            starEnd = name;
            continue;
        }
        if (*name) {
            if (*pattern && (*pattern == '?' || SameLetter(*pattern, *name))) {
                ++pattern;
                ++name;
                continue;
            }
        } else {
            // "?" may match nothing at the end of a name, as DOS allows ("A?" finds "A").
            while (*pattern == '?' || *pattern == '*') ++pattern;
            if (!*pattern) return true;
        }
        if (!afterStar || !*starEnd) return false;
        pattern = afterStar;
        name = ++starEnd;
    }
}

bool MatchesDosPattern(const std::string& pattern, const std::string& name) {
    // "*.*" and "*" match every name, with or without an extension.
    if (pattern == "*.*" || pattern == "*") return true;
    // A pattern ending in a dot asks for names without an extension ("*.", "README.").
    if (pattern.size() > 1 && pattern.back() == '.')
        return name.find('.') == std::string::npos &&
               MatchFrom(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
    if (MatchFrom(pattern.c_str(), name.c_str())) return true;
    // A name without a dot matches a pattern as if it ended with one ("*." and "NAME.*").
    return name.find('.') == std::string::npos && MatchFrom(pattern.c_str(), (name + ".").c_str());
}

void CopyToBuffer(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

}  // namespace w95
