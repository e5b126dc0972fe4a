// What the parts of `w95 reg` share: key paths written with their root's name, reading
// a key whole, and registry errors in words.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>
#include "tools/w95/reg_command_text.h"

namespace w95 {

struct RegKeyPath {
    HKEY hRoot = nullptr;
    std::string rootName;  // the long name: "HKEY_LOCAL_MACHINE"
    std::string subKey;    // without leading, trailing or doubled backslashes; "" for the root

    std::string Full() const { return subKey.empty() ? rootName : rootName + "\\" + subKey; }
};

// "HKEY_LOCAL_MACHINE\SOFTWARE" or "HKLM\SOFTWARE"; the root's name in any case.
bool ParseRegKeyPath(const std::string& text, RegKeyPath& path);

struct RegKeyContents {
    std::vector<RegValue> values;
    std::vector<std::string> subkeys;
};

// The values and sub-key names of an open key, in the registry's order.
LONG ReadRegKey(HKEY hKey, RegKeyContents& contents);

// The type and data of the value named value.name of an open key.
LONG ReadRegValue(HKEY hKey, RegValue& value);

// "the key or value does not exist (error 2)".
std::string DescribeRegError(LONG code);

}  // namespace w95
