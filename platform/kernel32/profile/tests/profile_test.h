// The fixture of the profile tests: a fresh machine, a file to work on, and readers of
// the functions' answers.
#pragma once
#include <string>
#include <vector>

#include <win32/win32.h>

#include "testing/test_machine.h"

namespace w95 {

class ProfileTest : public TestMachine {
protected:
    static constexpr const char* kFile = "C:\\WINDOWS\\TEST.INI";

    // The value as GetPrivateProfileStringA gives it with a roomy buffer.
    static std::string Get(const char* section, const char* key, const char* file = kFile,
                           const char* fallback = "<default>") {
        char buffer[512];
        DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, file);
        return std::string(buffer, length);
    }

    static BOOL Set(const char* section, const char* key, const char* value, const char* file = kFile) {
        return WritePrivateProfileStringA(section, key, value, file);
    }

    static void Flush(const char* file = kFile) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, file); }

    // The strings of a double-NUL list.
    static std::vector<std::string> ListOf(const char* list) {
        std::vector<std::string> items;
        for (const char* item = list; *item; item += std::string(item).size() + 1) items.emplace_back(item);
        return items;
    }

    static std::vector<std::string> SectionNames(const char* file = kFile) {
        char buffer[4096];
        GetPrivateProfileSectionNamesA(buffer, sizeof buffer, file);
        return ListOf(buffer);
    }

    static std::vector<std::string> KeyNames(const char* section, const char* file = kFile) {
        char buffer[4096];
        GetPrivateProfileStringA(section, nullptr, "", buffer, sizeof buffer, file);
        return ListOf(buffer);
    }

    static std::vector<std::string> SectionLines(const char* section, const char* file = kFile) {
        char buffer[4096];
        GetPrivateProfileSectionA(section, buffer, sizeof buffer, file);
        return ListOf(buffer);
    }

    // The file as it lies on the disk after the pending changes were flushed.
    std::string FlushedText(const char* file = kFile) {
        Flush(file);
        return ReadHostFile(file);
    }
};

using Strings = std::vector<std::string>;

}  // namespace w95
