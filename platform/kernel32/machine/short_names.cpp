// 8.3 names. Windows 95 gives every long name an alias of six characters, a tilde and a
// number; here the numbers follow the folder's sorted listing so that they are stable.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "kernel32/machine/machine.h"
#include "kernel32/text/text.h"

namespace w95 {
namespace {

bool IsShortNameChar(unsigned char c) {
    return std::isalnum(c) || c >= 128 || std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Makes alias characters from part of a long name: spaces and dots vanish, valid characters are
// upper-cased and others become '_', up to `limit`. "My Document" with limit 8 gives "MYDOCUME".
std::string AliasChars(const std::string& text, size_t limit) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() == limit) break;
        if (c == ' ' || c == '.') continue;
        out += IsShortNameChar(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return out;
}

std::vector<std::string> ListFolder(const std::string& hostDir) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(hostDir.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    // readdir() promises no order, and the alias numbers depend on it, hence the sort. A folder
    // that cannot be opened gives an empty list.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNoCase(a.c_str(), b.c_str()) < 0; });
    return names;
}

}  // namespace

bool IsValidShortName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Splitting at the first dot leaves a second one in the extension, where it is refused:
    // "a.b.c" has the extension "b.c".
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
    for (unsigned char c : base + ext)
        if (!IsShortNameChar(c)) return false;
    return true;
}

std::vector<std::pair<std::string, std::string>> ShortNamesOfFolder(const std::string& hostDir) {
    std::vector<std::string> names = ListFolder(hostDir);
    // Names that are already short are reserved before any alias is made, so that a long name
    // sorted ahead of them cannot take theirs.
    std::set<std::string> taken;
    for (const auto& name : names)
        if (IsValidShortName(name)) taken.insert(ToUpper(name));

    std::vector<std::pair<std::string, std::string>> result;
    std::map<std::string, int> nextNumber;  // per alias basis
    for (const auto& name : names) {
        if (IsValidShortName(name)) {
            result.emplace_back(name, ToUpper(name));
            continue;
        }
        size_t dot = name.rfind('.');
        std::string base = AliasChars(dot == std::string::npos ? name : name.substr(0, dot), 8);
        std::string ext = dot == std::string::npos ? "" : AliasChars(name.substr(dot + 1), 3);
        // A name such as ".bashrc" has nothing before its last dot; it becomes "_~1.BAS".
        if (base.empty()) base = "_";
        std::string key = base.substr(0, 6) + "." + ext;
        std::string alias;
        // The number goes on from the last one used for this basis. With "Program Data" and
        // "Program Files" in a folder, both have the key "PROGRA.", and they get PROGRA~1 and
        // PROGRA~2.
        for (int& n = nextNumber[key];;) {
            ++n;
            std::string tail = "~" + std::to_string(n);
            // The base gives way to the tail to stay within eight characters: "~1" leaves six of
            // them, "~10" five. An alias already taken sends the loop on to the next number.
            alias = base.substr(0, 8 - tail.size()) + tail + (ext.empty() ? "" : "." + ext);
            if (taken.insert(alias).second) break;
        }
        result.emplace_back(name, alias);
    }
    return result;
}

std::string ShortNameInFolder(const std::string& hostDir, const std::string& name) {
    if (IsValidShortName(name)) return ToUpper(name);
    for (const auto& [longName, shortName] : ShortNamesOfFolder(hostDir))
        if (longName == name) return shortName;
    // Reached when the folder's listing does not hold the name, for example because it does not
    // exist yet.
    return ToUpper(name);
}

}  // namespace w95
