/*
 * Walks and changes a hive's tree one path name at a time, going through Subkeys() and Values() so
 * that a key still held as file bytes is decoded only when its lists are needed.
 */
#include "advapi32/hive/key_tree.h"

#include "advapi32/hive/hive_format.h"

namespace w95 {

std::string FoldRegistryName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

HiveKey* HiveKey::Find(const std::vector<std::string>& path) {
    HiveKey* key = this;
    for (const auto& name : path) {
        key = key->Subkeys().Find(name);
        if (!key) return nullptr;
    }
    return key;
}

HiveKey& HiveKey::Create(const std::vector<std::string>& path) {
    HiveKey* key = this;
    for (const auto& name : path) {
        HiveKey* next = key->Subkeys().Find(name);
        key = next ? next : &key->Subkeys().Append(std::make_unique<HiveKey>(name));
    }
    return *key;
}

void HiveKey::SetValue(const std::string& name, DWORD type, std::vector<BYTE> data) {
    if (HiveValue* value = Values().Find(name))
        value->Assign(type, std::move(data));
    else
        Values().Append(std::make_unique<HiveValue>(name, type, std::move(data)));
}

void HiveKey::DecodeStored() const {
    StoredKeyBody stored = std::move(m_stored);
    // Moving leaves the plain pointer `bytes` set, so it is cleared here or Decode() would run
    // again; the local copy keeps the file alive meanwhile.
    m_stored = StoredKeyBody();
    DecodeStoredKeyBody(stored, m_subkeys, m_values);
}

}  // namespace w95
