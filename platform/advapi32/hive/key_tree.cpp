#include "advapi32/hive/key_tree.h"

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
        key = key->m_subkeys.Find(name);
        if (!key) return nullptr;
    }
    return key;
}

HiveKey& HiveKey::Create(const std::vector<std::string>& path) {
    HiveKey* key = this;
    for (const auto& name : path) {
        HiveKey* next = key->m_subkeys.Find(name);
        key = next ? next : &key->m_subkeys.Append(std::make_unique<HiveKey>(name));
    }
    return *key;
}

void HiveKey::SetValue(const std::string& name, DWORD type, std::vector<BYTE> data) {
    if (HiveValue* value = m_values.Find(name))
        value->Assign(type, std::move(data));
    else
        m_values.Append(std::make_unique<HiveValue>(name, type, std::move(data)));
}

}  // namespace w95
