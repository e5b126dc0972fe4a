// One change to a hive, as the API makes it and as the hive file's log records it.
// The same function applies it live and when a log is read back, so both agree.
#pragma once
#include <string>
#include <vector>
#include <win32/types.h>
#include "advapi32/hive/key_tree.h"

namespace w95 {

struct HiveChange {
    // The numbers are the record kinds of the hive file.
    enum class Kind : BYTE { CreateKey = 2, DeleteKey = 3, SetValue = 4, DeleteValue = 5 };

    Kind kind = Kind::CreateKey;
    std::vector<std::string> path;  // the key, from the hive's root
    std::string valueName;          // SetValue, DeleteValue
    DWORD type = 0;                 // SetValue
    std::vector<BYTE> data;         // SetValue
};

// Applies a change. False when it does not fit the tree (a key or value to change is
// missing, or the root would be deleted); the tree is then unchanged.
bool ApplyHiveChange(HiveKey& root, const HiveChange& change);

}  // namespace w95
