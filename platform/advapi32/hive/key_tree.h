// The in-memory tree of one hive: keys with their sub-keys and values. Names compare
// without regard to case and keep the case they were created with; sub-keys and values
// keep their creation order, which is the order the enumeration functions report.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <win32/types.h>

namespace w95 {

// Limits of Windows: a key or value name has at most 255 characters, and keys nest at
// most 512 deep (which also bounds the recursion of the hive reader).
constexpr size_t kMaxRegistryNameLength = 255;
constexpr size_t kMaxKeyDepth = 512;

// Registry names compare with ASCII letters folded; other bytes compare exactly.
std::string FoldRegistryName(std::string_view name);

// Items in creation order with a lookup by folded name.
template <typename Item>
class OrderedNames {
public:
    size_t Size() const { return m_items.size(); }
    Item& At(size_t index) { return *m_items[index]; }
    const Item& At(size_t index) const { return *m_items[index]; }

    Item* Find(std::string_view name) const {
        auto found = m_positions.find(FoldRegistryName(name));
        return found == m_positions.end() ? nullptr : m_items[found->second].get();
    }

    Item& Append(std::unique_ptr<Item> item) {
        m_positions.emplace(FoldRegistryName(item->Name()), m_items.size());
        m_items.push_back(std::move(item));
        return *m_items.back();
    }

    bool Remove(std::string_view name) {
        auto found = m_positions.find(FoldRegistryName(name));
        if (found == m_positions.end()) return false;
        size_t position = found->second;
        m_positions.erase(found);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& entry : m_positions)
            if (entry.second > position) --entry.second;
        return true;
    }

private:
    std::vector<std::unique_ptr<Item>> m_items;
    std::unordered_map<std::string, size_t> m_positions;
};

class HiveValue {
public:
    HiveValue(std::string name, DWORD type, std::vector<BYTE> data)
        : m_name(std::move(name)), m_type(type), m_data(std::move(data)) {}
    const std::string& Name() const { return m_name; }  // "" is the key's default value
    DWORD Type() const { return m_type; }
    const std::vector<BYTE>& Data() const { return m_data; }
    void Assign(DWORD type, std::vector<BYTE> data) {
        m_type = type;
        m_data = std::move(data);
    }

private:
    std::string m_name;
    DWORD m_type;
    std::vector<BYTE> m_data;
};

// A key's contents as they lie in the bytes of the hive file it was read from: checked
// whole when the file was read, decoded at the key's first use, so that opening a big
// hive costs reading it, and memory only for the keys a process looks at.
struct StoredKeyBody {
    std::shared_ptr<const std::string> file;  // keeps the bytes alive
    const BYTE* bytes = nullptr;              // what encoding the key's body would write
    size_t size = 0;
};

class HiveKey {
public:
    explicit HiveKey(std::string name) : m_name(std::move(name)) {}
    HiveKey(std::string name, StoredKeyBody stored) : m_name(std::move(name)), m_stored(std::move(stored)) {}
    const std::string& Name() const { return m_name; }

    OrderedNames<HiveKey>& Subkeys() {
        Decode();
        return m_subkeys;
    }
    const OrderedNames<HiveKey>& Subkeys() const {
        Decode();
        return m_subkeys;
    }
    OrderedNames<HiveValue>& Values() {
        Decode();
        return m_values;
    }
    const OrderedNames<HiveValue>& Values() const {
        Decode();
        return m_values;
    }

    // The stored body while the key was not decoded yet, or null.
    const StoredKeyBody* Stored() const { return m_stored.bytes ? &m_stored : nullptr; }

    // The key at `path` below this one, or null.
    HiveKey* Find(const std::vector<std::string>& path);
    // Makes every missing key along `path`, with the names as given.
    HiveKey& Create(const std::vector<std::string>& path);
    // Sets a value, keeping its place when it already exists.
    void SetValue(const std::string& name, DWORD type, std::vector<BYTE> data);

private:
    void Decode() const {
        if (m_stored.bytes) DecodeStored();
    }
    void DecodeStored() const;

    std::string m_name;
    // Decoding fills the lists from the stored body, under the registry's lock.
    mutable StoredKeyBody m_stored;
    mutable OrderedNames<HiveKey> m_subkeys;
    mutable OrderedNames<HiveValue> m_values;
};

}  // namespace w95
