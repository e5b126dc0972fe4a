/*
 * Gives the `w95 reg` subcommands their common access to the registry: a KEY written as text
 * becomes a predefined root handle and a cleaned sub-key path, an open key is read whole or one
 * value at a time, and error codes become words. Both reads ask for sizes first and then fetch
 * into buffers of that size. Callers open and close the handles, and nothing is kept between
 * calls.
 */
#include "tools/w95/reg_command_keys.h"

#include <strings.h>

#include <algorithm>

#include <win32/errors.h>
#include <win32/registry.h>

namespace w95 {
namespace {

struct RootName {
    const char* longName;
    const char* shortName;
    HKEY hKey;
};

// HKEY_DYN_DATA is left out: it lives in the memory of running programs only.
const RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", "HKU", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG},
};

}  // namespace

// Splits at the first backslash and drops empty parts after it: "hklm\SOFTWARE\\Example\" gives
// rootName "HKEY_LOCAL_MACHINE" and subKey "SOFTWARE\Example". path is reset first, so a null
// hRoot after the loop means an unknown root.
bool ParseRegKeyPath(const std::string& text, RegKeyPath& path) {
    size_t slash = text.find('\\');
    std::string root = text.substr(0, slash);
    path = RegKeyPath();
    for (const auto& candidate : kRoots) {
        if (strcasecmp(root.c_str(), candidate.longName) == 0 || strcasecmp(root.c_str(), candidate.shortName) == 0) {
            path.hRoot = candidate.hKey;
            path.rootName = candidate.longName;
        }
    }
    if (!path.hRoot) return false;
    std::string rest = slash == std::string::npos ? "" : text.substr(slash + 1);
    for (size_t start = 0; start < rest.size();) {
        size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        if (end > start) path.subKey += (path.subKey.empty() ? "" : "\\") + rest.substr(start, end - start);
        start = end + 1;
    }
    return true;
}

LONG ReadRegKey(HKEY hKey, RegKeyContents& contents) {
    contents = RegKeyContents();
    DWORD subkeyCount = 0, longestSubkey = 0, valueCount = 0, longestName = 0, largestData = 0;
    LONG result = RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &subkeyCount, &longestSubkey, nullptr, &valueCount,
                                   &longestName, &largestData, nullptr, nullptr);
    if (result != ERROR_SUCCESS) return result;

    // The registry reports these lengths without the terminator, hence the + 1. One buffer serves
    // value names and sub-key names, so it takes the longer maximum.
    std::vector<char> name(std::max(longestName, longestSubkey) + 1);
    std::vector<BYTE> data(largestData);
    for (DWORD i = 0; i < valueCount; ++i) {
        // Both sizes are set anew in each round because RegEnumValueA replaces them with the
        // lengths it wrote.
        DWORD nameSize = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        RegValue value;
        result = RegEnumValueA(hKey, i, name.data(), &nameSize, nullptr, &value.dwType, data.data(), &dataSize);
        // contents then keeps what was read so far; only ERROR_SUCCESS means it is complete.
        if (result != ERROR_SUCCESS) return result;
        value.name.assign(name.data(), nameSize);
        value.data.assign(data.begin(), data.begin() + dataSize);
        contents.values.push_back(std::move(value));
    }
    for (DWORD i = 0; i < subkeyCount; ++i) {
        result = RegEnumKeyA(hKey, i, name.data(), static_cast<DWORD>(name.size()));
        if (result != ERROR_SUCCESS) return result;
        contents.subkeys.emplace_back(name.data());
    }
    return ERROR_SUCCESS;
}

LONG ReadRegValue(HKEY hKey, RegValue& value) {
    // The value may grow between the two calls when another process sets it.
    for (;;) {
        DWORD size = 0;
        LONG result = RegQueryValueExA(hKey, value.name.c_str(), nullptr, &value.dwType, nullptr, &size);
        if (result != ERROR_SUCCESS) return result;
        value.data.resize(size);
        result = RegQueryValueExA(hKey, value.name.c_str(), nullptr, &value.dwType, value.data.data(), &size);
        // ERROR_MORE_DATA means the value outgrew the buffer, so its size is asked for again.
        // Another result ends the loop, and the resize drops bytes the value has lost since the
        // first call.
        if (result != ERROR_MORE_DATA) {
            value.data.resize(size);
            return result;
        }
    }
}

// The wording follows a phrase such as "cannot open KEY: ". The number is added in each case, so
// code 2 gives "it does not exist (error 2)".
std::string DescribeRegError(LONG code) {
    const char* text;
    switch (code) {
    case ERROR_FILE_NOT_FOUND: text = "it does not exist"; break;
    case ERROR_ACCESS_DENIED: text = "access denied"; break;
    case ERROR_INVALID_PARAMETER: text = "a name is longer than 255 characters or the key is nested too deep"; break;
    case ERROR_REGISTRY_CORRUPT: text = "the hive file is damaged"; break;
    case ERROR_REGISTRY_IO_FAILED: text = "the hive file cannot be read or written"; break;
    case ERROR_KEY_DELETED: text = "the key was deleted meanwhile"; break;
    default: text = "the registry refused"; break;
    }
    return std::string(text) + " (error " + std::to_string(code) + ")";
}

}  // namespace w95
