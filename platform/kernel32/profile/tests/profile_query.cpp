/*
 * Makes one profile call for a query and puts its result, the bytes it wrote and its last error
 * into one line of text, so that answers from two processes can be compared as strings. AnswerOf
 * fills a buffer with a marker byte, makes the call and reads from the markers left over how far
 * the call wrote. ToArguments and FromArguments carry a query across a process boundary as six
 * texts in a fixed order, which both must keep.
 */
#include "profile_query.h"

#include <cstdio>
#include <cstdlib>

namespace w95 {
namespace {

constexpr unsigned char kUntouched = 0xEE;
// Extra room past the size told to the call, where a write too far is seen as a changed marker.
constexpr size_t kGuardBytes = 16;

// The pointer is good only as long as the optional it came from.
const char* Pointer(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

std::string Escaped(const unsigned char* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        unsigned char c = bytes[i];
        if (c == 0) {
            text += "\\0";
        } else if (c == '\\') {
            // Doubled, so that a backslash in the data cannot be mistaken for the start of an
            // escape.
            text += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

std::string Hex(const unsigned char* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        text += hex;
    }
    return text;
}

// The buffer's bytes up to `size`, without the untouched ones at its end.
std::string Written(const std::vector<unsigned char>& buffer, size_t size) {
    // A string "wv" in a buffer of 64 leaves 61 markers at the end, so end drops from 64 to 3 and
    // the text is wv\0.
    size_t end = size;
    while (end > 0 && buffer[end - 1] == kUntouched) --end;
    std::string text = Escaped(buffer.data(), end);
    for (size_t i = size; i < buffer.size(); ++i)
        if (buffer[i] != kUntouched) return text + " overrun";
    return text;
}

// The leading sign keeps null and empty apart: null is "-", an empty text is "=", and the text "-"
// is "=-".
std::string Encoded(const std::optional<std::string>& text) {
    return text ? "=" + *text : "-";
}

std::optional<std::string> Decoded(const char* argument) {
    if (argument[0] == '-') return std::nullopt;
    return std::string(argument + 1);
}

}  // namespace

std::string AnswerOf(const ProfileQuery& query, const char* file) {
    std::vector<unsigned char> buffer(query.size + kGuardBytes, kUntouched);
    LPSTR text = reinterpret_cast<LPSTR>(buffer.data());
    std::string answer;
    // Cleared first, so that an error reported below comes from this call.
    SetLastError(0);
    switch (query.kind) {
    case ProfileQuery::Kind::kString: {
        DWORD count = GetPrivateProfileStringA(Pointer(query.section), Pointer(query.key), Pointer(query.fallback),
                                               text, query.size, file);
        answer = std::to_string(count) + ":" + Written(buffer, query.size);
        break;
    }
    case ProfileQuery::Kind::kInt:
        // The function returns an unsigned number, so a default of -3 is printed as 4294967293.
        answer = std::to_string(GetPrivateProfileIntA(Pointer(query.section), Pointer(query.key), query.number, file));
        break;
    case ProfileQuery::Kind::kSection: {
        DWORD count = GetPrivateProfileSectionA(Pointer(query.section), text, query.size, file);
        answer = std::to_string(count) + ":" + Written(buffer, query.size);
        break;
    }
    case ProfileQuery::Kind::kStruct:
        if (GetPrivateProfileStructA(Pointer(query.section), Pointer(query.key), buffer.data(), query.size, file))
            answer = "TRUE " + Hex(buffer.data(), query.size);
        else
            answer = "FALSE";
        break;
    }
    if (DWORD error = GetLastError()) answer += " !" + std::to_string(error);
    return answer;
}

std::vector<std::string> ToArguments(const ProfileQuery& query) {
    return {std::string(1, static_cast<char>(query.kind)),
            std::to_string(query.size),
            std::to_string(query.number),
            Encoded(query.section),
            Encoded(query.key),
            Encoded(query.fallback)};
}

// Needs six readable arguments in the order ToArguments gives them.
ProfileQuery FromArguments(const char* const* arguments) {
    ProfileQuery query;
    query.kind = static_cast<ProfileQuery::Kind>(arguments[0][0]);
    query.size = static_cast<DWORD>(std::strtoul(arguments[1], nullptr, 10));
    query.number = static_cast<INT>(std::strtol(arguments[2], nullptr, 10));
    query.section = Decoded(arguments[3]);
    query.key = Decoded(arguments[4]);
    query.fallback = Decoded(arguments[5]);
    return query;
}

}  // namespace w95
