/*
 * Carries registry keys out as REGEDIT4 text and replays such text into the registry. Export goes
 * depth first through open handles, passing the printed path along beside each handle, and stops
 * at the first key it cannot open or read; what was written by then stays in the stream. Import
 * takes separate passes: the text is parsed, every key path is resolved, and only then does one
 * Importer apply the entries in file order, keeping a key open across neighbouring entries.
 */
#include "tools/w95/reg_command_transfer.h"

#include <win32/errors.h>
#include <win32/registry.h>

namespace w95 {
namespace {

// `hKey` stays the caller's to close; `path` is only the text for headings and messages. Values
// and sub-key names are read before any sub-key is opened, so a key's own block is complete before
// its children's blocks begin.
bool ExportKey(HKEY hKey, const std::string& path, std::ostream& out, std::ostream& err) {
    RegKeyContents contents;
    LONG result = ReadRegKey(hKey, contents);
    if (result != ERROR_SUCCESS) {
        err << "w95 reg: cannot read " << path << ": " << DescribeRegError(result) << "\n";
        return false;
    }
    out << "[" << path << "]\n";
    for (const auto& value : contents.values) out << FormatRegValueLine(value) << "\n";
    out << "\n";
    for (const auto& name : contents.subkeys) {
        HKEY hSubkey;
        result = RegOpenKeyExA(hKey, name.c_str(), 0, KEY_READ, &hSubkey);
        if (result != ERROR_SUCCESS) {
            err << "w95 reg: cannot open " << path << "\\" << name << ": " << DescribeRegError(result) << "\n";
            return false;
        }
        bool exported = ExportKey(hSubkey, path + "\\" + name, out, err);
        // Closed before the result is looked at, so a failure deep in the tree still releases the
        // handle of each level on the way up.
        RegCloseKey(hSubkey);
        if (!exported) return false;
    }
    return true;
}

// Applies parsed entries, keeping the key of the last value open for the next one.
class Importer {
public:
    ~Importer() { CloseCurrent(); }

    bool Apply(const RegFileEntry& entry, const RegKeyPath& path, std::ostream& err) {
        using Kind = RegFileEntry::Kind;
        LONG result = ERROR_SUCCESS;
        if (entry.kind == Kind::DeleteKey) {
            // The held key may be the one deleted or lie below it. Without this, "[A]", "[-A]",
            // "[A]" would match m_path at the third entry and go on with the handle of a deleted
            // key.
            CloseCurrent();
            if (path.subKey.empty()) return Fail(entry, "a root key cannot be deleted", err);
            result = RegDeleteKeyA(path.hRoot, path.subKey.c_str());
        } else {
            // OpenCurrent creates a missing key, so a CreateKey entry needs no further step.
            result = OpenCurrent(path);
            if (result == ERROR_SUCCESS && entry.kind == Kind::SetValue)
                result = RegSetValueExA(m_hKey, entry.value.name.c_str(), 0, entry.value.dwType,
                                        entry.value.data.data(), static_cast<DWORD>(entry.value.data.size()));
            if (result == ERROR_SUCCESS && entry.kind == Kind::DeleteValue)
                result = RegDeleteValueA(m_hKey, entry.value.name.c_str());
        }
        if (result == ERROR_SUCCESS ||
            (result == ERROR_FILE_NOT_FOUND && entry.kind != Kind::SetValue && entry.kind != Kind::CreateKey))
            return true;
        return Fail(entry, path.Full() + ": " + DescribeRegError(result), err);
    }

private:
    LONG OpenCurrent(const RegKeyPath& path) {
        // Compares the spelling as written; another spelling of the same key merely costs a close
        // and a reopen.
        if (m_hKey && m_path == path.Full()) return ERROR_SUCCESS;
        CloseCurrent();
        LONG result = RegCreateKeyA(path.hRoot, path.subKey.c_str(), &m_hKey);
        if (result == ERROR_SUCCESS)
            m_path = path.Full();
        else
            m_hKey = nullptr;
        return result;
    }

    // m_path keeps its old text here, which does no harm because OpenCurrent tests m_hKey first.
    void CloseCurrent() {
        if (m_hKey) RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }

    static bool Fail(const RegFileEntry& entry, const std::string& why, std::ostream& err) {
        err << "w95 reg: line " << entry.line << ": " << why << "\n";
        return false;
    }

    HKEY m_hKey = nullptr;
    std::string m_path;
};

}  // namespace

bool ExportRegKeys(const std::vector<RegKeyPath>& keys, std::ostream& out, std::ostream& err) {
    out << "REGEDIT4\n\n";
    for (const auto& key : keys) {
        HKEY hKey;
        LONG result = RegOpenKeyExA(key.hRoot, key.subKey.c_str(), 0, KEY_READ, &hKey);
        if (result != ERROR_SUCCESS) {
            err << "w95 reg: cannot open " << key.Full() << ": " << DescribeRegError(result) << "\n";
            return false;
        }
        bool exported = ExportKey(hKey, key.Full(), out, err);
        RegCloseKey(hKey);
        if (!exported) return false;
    }
    return true;
}

bool ImportRegText(const std::string& text, std::ostream& err) {
    std::vector<RegFileEntry> entries;
    std::string error;
    if (!ParseRegFile(text, entries, error)) {
        err << "w95 reg: " << error << "\n";
        return false;
    }
    // paths[i] belongs to entries[i].
    std::vector<RegKeyPath> paths(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!ParseRegKeyPath(entries[i].keyPath, paths[i])) {
            err << "w95 reg: line " << entries[i].line << ": unknown root key in " << entries[i].keyPath << "\n";
            return false;
        }
    }
    Importer importer;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!importer.Apply(entries[i], paths[i], err)) return false;
    return true;
}

}  // namespace w95
