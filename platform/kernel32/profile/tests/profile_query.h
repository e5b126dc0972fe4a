// A question to the profile functions and its answer as one line of text. The tests ask
// it in the process that wrote a file, and the reader program asks it in a process of
// its own that has never seen the file before; both must answer alike.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <win32/win32.h>

namespace w95 {

struct ProfileQuery {
    enum class Kind : char {
        kString = 's',   // GetPrivateProfileStringA: a value, or a list with a null section or key
        kInt = 'i',      // GetPrivateProfileIntA
        kSection = 'l',  // GetPrivateProfileSectionA
        kStruct = 't',   // GetPrivateProfileStructA
    };

    Kind kind = Kind::kString;
    std::optional<std::string> section;  // no value: NULL
    std::optional<std::string> key;
    std::optional<std::string> fallback;
    DWORD size = 64;  // of the buffer, or of the structure
    INT number = 0;   // GetPrivateProfileIntA's default
};

// For a string, list or section: the count, ':' and the buffer's bytes up to `size`
// without the bytes it left untouched at its end (NUL as "\0"), then " overrun" when
// anything beyond `size` was written. For a number: the number. For a structure: "TRUE"
// and its bytes in hex, or "FALSE". A last error other than 0 follows as " !error".
std::string AnswerOf(const ProfileQuery& query, const char* file);

// The query as the reader program's arguments, and back.
std::vector<std::string> ToArguments(const ProfileQuery& query);
constexpr int kArgumentsPerQuery = 6;
ProfileQuery FromArguments(const char* const* arguments);

}  // namespace w95
