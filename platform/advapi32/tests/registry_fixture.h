// A machine for registry tests, with small helpers that call the API as a program would.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <win32/errors.h>
#include <win32/registry.h>
#include "testing/test_machine.h"

namespace w95 {

// The helpers are static and keep no state, so a lambda run in a child process can call them as
// freely as the test body. CreateKey hands over an open handle that the caller closes.
class RegistryTest : public TestMachine {
protected:
    static HKEY CreateKey(HKEY parent, const char* subKey) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyA(parent, subKey, &key), ERROR_SUCCESS) << subKey;
        return key;
    }

    // The count includes the terminating zero: "hello" is stored as 6 bytes, so a test compares it
    // with Text("hello").
    static LONG SetString(HKEY key, const char* name, const std::string& text) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }

    static LONG SetBytes(HKEY key, const char* name, DWORD type, const std::string& bytes) {
        return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size()));
    }

    // The value's bytes, or "<error N>" when it cannot be read.
    static std::string Query(HKEY key, const char* name, DWORD* type = nullptr) {
        // The null buffer makes the first call report only the size, and the second fetches the
        // data. A value that another process enlarges in between gives an error text.
        DWORD size = 0;
        LONG result = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
        if (result != ERROR_SUCCESS) return "<error " + std::to_string(result) + ">";
        std::string bytes(size, '\0');
        result = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(bytes.data()), &size);
        if (result != ERROR_SUCCESS) return "<error " + std::to_string(result) + ">";
        // The second call sets size again, so a value that shrank between the calls is cut to its
        // present length.
        return bytes.substr(0, size);
    }

    // Query of a value below a root, opening and closing the key.
    static std::string QueryAt(HKEY root, const char* subKey, const char* name) {
        HKEY key;
        LONG result = RegOpenKeyExA(root, subKey, 0, KEY_READ, &key);
        if (result != ERROR_SUCCESS) return "<error " + std::to_string(result) + ">";
        std::string bytes = Query(key, name);
        RegCloseKey(key);
        return bytes;
    }

    static std::vector<std::string> SubkeyNames(HKEY key) {
        std::vector<std::string> names;
        char name[256];
        // Any error ends the list, not only the end of the keys, so a failing call shows up as
        // missing names.
        for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(name);
        return names;
    }

    static std::vector<std::string> ValueNames(HKEY key) {
        std::vector<std::string> names;
        char name[256];
        for (DWORD i = 0;; ++i) {
            // The call overwrites size with the length of the name, so it is reset each time
            // round. Left at 1 after the name "v", it would make the next non-empty name fail and
            // end the list early.
            DWORD size = sizeof name;
            if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            names.push_back(name);
        }
        return names;
    }

    // The count constructor is needed because a "\0" literal would convert to an empty string and
    // add nothing.
    static std::string Text(const std::string& text) { return text + std::string(1, '\0'); }
};

}  // namespace w95
