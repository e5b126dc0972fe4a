/*
 * Converts registry values to and from REGEDIT4 text without touching the registry.
 * FormatRegValueLine uses a quoted text or a number where that keeps type and bytes exactly, and
 * hex lists otherwise. ParseRegFile goes the other way: JoinLines merges continued lines, then
 * each key or value line becomes one entry in file order, with values read by ParseValueLine and
 * ParseData. The two directions must stay in step: what Quote and HexList write, ReadQuoted and
 * ParseHexList must read back.
 */
#include "tools/w95/reg_command_text.h"

#include <cctype>
#include <cstdio>

#include <win32/registry.h>

namespace w95 {
namespace {

constexpr size_t kHexLineWidth = 76;

// Escapes just the two characters ReadQuoted accepts after a backslash: C:\A becomes "C:\\A".
std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A string reads back the same from its quoted form only when it ends in one
// terminator and holds no other terminator and no line break.
bool IsPlainText(const std::vector<BYTE>& data) {
    // Data 61 62 00 pass; 61 62, 61 62 00 00 and empty data do not, and a REG_SZ holding them is
    // written as hex(1).
    if (data.empty() || data.back() != 0) return false;
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0 || data[i] == '\r' || data[i] == '\n') return false;
    return true;
}

std::string HexList(std::string line, const std::vector<BYTE>& data) {
    size_t lineStart = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        line += byte;
        // No comma may follow the last byte, since ParseHexList refuses an empty item.
        if (i + 1 == data.size()) break;
        line += ',';
        // Tested after each whole "xx,", so a line ends at 76 to 78 characters plus the backslash,
        // unless a long name already fills it. The indent counts too: a full continuation line
        // holds 25 bytes, 2 + 25 * 3 = 77.
        if (line.size() - lineStart >= kHexLineWidth) {
            line += "\\\n  ";
            lineStart = line.size() - 2;
        }
    }
    return line;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads 1 to `maxDigits` hexadecimal digits making up all of `text`.
bool ParseHexNumber(const std::string& text, size_t maxDigits, DWORD& number) {
    // Callers allow at most 8 digits, which keeps the shift below within a DWORD. "1f" goes to 1,
    // then 1 * 16 + 15 = 31.
    if (text.empty() || text.size() > maxDigits) return false;
    number = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0) return false;
        number = number << 4 | static_cast<DWORD>(digit);
    }
    return true;
}

bool ParseHexList(const std::string& text, std::vector<BYTE>& data) {
    data.clear();
    // An empty list is valid and gives a value without data; an empty item, as in "0a,", is not.
    if (Trim(text).empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        DWORD byte;
        if (!ParseHexNumber(Trim(text.substr(start, comma == std::string::npos ? comma : comma - start)), 2, byte))
            return false;
        data.push_back(static_cast<BYTE>(byte));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Reads the quoted string starting at text[at] and moves `at` past it.
bool ReadQuoted(const std::string& text, size_t& at, std::string& out) {
    if (at >= text.size() || text[at] != '"') return false;
    out.clear();
    for (++at; at < text.size(); ++at) {
        char c = text[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\') {
            // A backslash must be followed by another one or by a quote; anything else, or the end
            // of the text, makes the string unreadable.
            if (++at == text.size() || (text[at] != '\\' && text[at] != '"')) return false;
            c = text[at];
        }
        out += c;
    }
    return false;
}

// The data after "=": a quoted string, dword:, hex: or hex(TYPE):.
bool ParseData(const std::string& text, RegValue& value) {
    if (!text.empty() && text[0] == '"') {
        size_t at = 0;
        std::string content;
        if (!ReadQuoted(text, at, content) || !Trim(text.substr(at)).empty()) return false;
        value.dwType = REG_SZ;
        value.data.assign(content.begin(), content.end());
        value.data.push_back(0);
        return true;
    }
    if (StartsWithNoCase(text, "dword:")) {
        DWORD number;
        if (!ParseHexNumber(Trim(text.substr(6)), 8, number)) return false;
        value.dwType = REG_DWORD;
        value.data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
                      static_cast<BYTE>(number >> 24)};
        return true;
    }
    if (StartsWithNoCase(text, "hex:")) {
        value.dwType = REG_BINARY;
        return ParseHexList(text.substr(4), value.data);
    }
    // The type in brackets is hexadecimal and goes straight to dwType: hex(7): is REG_MULTI_SZ. An
    // empty one, as in hex():, is refused by ParseHexNumber.
    if (StartsWithNoCase(text, "hex(")) {
        size_t close = text.find("):");
        return close != std::string::npos && ParseHexNumber(text.substr(4, close - 4), 8, value.dwType) &&
               ParseHexList(text.substr(close + 2), value.data);
    }
    return false;
}

// line must not be empty; ParseRegFile passes only lines that begin with '@' or a quote. '@'
// leaves the name empty, which means the default value.
bool ParseValueLine(const std::string& line, RegFileEntry& entry) {
    size_t at = 0;
    if (line[0] == '@') {
        at = 1;
        entry.value.name.clear();
    } else if (!ReadQuoted(line, at, entry.value.name)) {
        return false;
    }
    std::string rest = Trim(line.substr(at));
    if (rest.empty() || rest[0] != '=') return false;
    rest = Trim(rest.substr(1));
    // Only a bare - deletes; "-" in quotes goes on to ParseData as a text.
    if (rest == "-") {
        entry.kind = RegFileEntry::Kind::DeleteValue;
        return true;
    }
    entry.kind = RegFileEntry::Kind::SetValue;
    return ParseData(rest, entry.value);
}

// number counts the lines of the file from 1 and is that of the first of the joined lines, for
// error messages.
struct LogicalLine {
    std::string text;
    int number;
};

// Lines without their line ends, with continued lines (ending in a backslash) joined.
std::vector<LogicalLine> JoinLines(const std::string& text) {
    std::vector<LogicalLine> lines;
    bool continued = false;
    int number = 0;
    // start may equal text.size(): text that ends in a line break yields one more empty line,
    // which ParseRegFile skips.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++number;
        start = end + 1;
        if (continued)
            lines.back().text += Trim(line);
        else
            lines.push_back({line, number});
        std::string& joined = lines.back().text;
        size_t last = joined.find_last_not_of(" \t");
        continued = last != std::string::npos && joined[last] == '\\' && joined[0] != '[';
        if (continued) joined.erase(last);
    }
    return lines;
}

}  // namespace

std::string FormatRegValueLine(const RegValue& value) {
    std::string line = value.name.empty() ? "@=" : Quote(value.name) + "=";
    if (value.dwType == REG_SZ && IsPlainText(value.data))
        return line + Quote(std::string(value.data.begin(), value.data.end() - 1));
    // A REG_DWORD of another size than 4 bytes has no dword: form and goes out as hex(4):, so no
    // byte is lost.
    if (value.dwType == REG_DWORD && value.data.size() == 4) {
        char number[20];
        // Bytes 00 01 00 00 give dword:00000100. The top byte is widened first, since shifting it
        // as an int could reach the sign bit.
        std::snprintf(number, sizeof number, "dword:%08x",
                      static_cast<unsigned>(value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                                            static_cast<DWORD>(value.data[3]) << 24));
        return line + number;
    }
    if (value.dwType == REG_BINARY) return HexList(line + "hex:", value.data);
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.dwType));
    return HexList(line + prefix, value.data);
}

// On failure error tells why, and entries may hold what was read before it, so only a true result
// means the list is whole.
bool ParseRegFile(const std::string& text, std::vector<RegFileEntry>& entries, std::string& error) {
    entries.clear();
    bool sawHeader = false;
    bool inKey = false;
    for (const LogicalLine& logical : JoinLines(text)) {
        std::string line = Trim(logical.text);
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(logical.number) + ": " + why;
            return false;
        };
        if (line.empty() || line[0] == ';') continue;
        // Blank lines and comments may come before the header, which must match exactly, case
        // included.
        if (!sawHeader) {
            if (line != "REGEDIT4") return fail("not a REGEDIT4 file (it must begin with \"REGEDIT4\")");
            sawHeader = true;
            continue;
        }
        RegFileEntry entry;
        entry.line = logical.number;
        if (line[0] == '[') {
            // The length test turns away "[]"; "[-]" passes it and is caught by the empty keyPath
            // below.
            if (line.back() != ']' || line.size() < 3) return fail("a key line must be [KEY] or [-KEY]");
            std::string path = line.substr(1, line.size() - 2);
            bool remove = path[0] == '-';
            entry.kind = remove ? RegFileEntry::Kind::DeleteKey : RegFileEntry::Kind::CreateKey;
            entry.keyPath = remove ? path.substr(1) : path;
            if (entry.keyPath.empty()) return fail("a key line names no key");
            // After [-KEY], values are refused until the next [KEY].
            inKey = !remove;
        } else if (line[0] == '@' || line[0] == '"') {
            if (!inKey) return fail("a value outside a key");
            if (!ParseValueLine(line, entry)) return fail("cannot read the value: " + line);
            // The entry before is the [KEY] line or a value that already took its path, so the key
            // is handed down from line to line.
            entry.keyPath = entries.empty() ? "" : entries.back().keyPath;
        } else {
            return fail("neither a key nor a value: " + line);
        }
        entries.push_back(std::move(entry));
    }
    if (!sawHeader) {
        error = "not a REGEDIT4 file (it is empty)";
        return false;
    }
    return true;
}

}  // namespace w95
