/*
 * Edits the key tree by one change, returning false for a change that does not fit.
 */
#include "advapi32/hive/hive_change.h"

namespace w95 {

bool ApplyHiveChange(HiveKey& root, const HiveChange& change) {
    using Kind = HiveChange::Kind;
    if (change.kind == Kind::CreateKey) {
        root.Create(change.path);
        return true;
    }
    if (change.kind == Kind::DeleteKey) {
        // A key is removed from its parent's list, so the path {A, B} looks up {A} and removes B;
        // the empty path has no parent.
        if (change.path.empty()) return false;
        std::vector<std::string> parentPath(change.path.begin(), change.path.end() - 1);
        HiveKey* parent = root.Find(parentPath);
        return parent && parent->Subkeys().Remove(change.path.back());
    }
    HiveKey* key = root.Find(change.path);
    if (!key) return false;
    if (change.kind == Kind::SetValue) {
        key->SetValue(change.valueName, change.type, change.data);
        return true;
    }
    return change.kind == Kind::DeleteValue && key->Values().Remove(change.valueName);
}

}  // namespace w95
