/*
 * Turns the words after `w95 reg ROOT` into registry calls on one machine. RunRegCommand parses
 * the words, answers a help request, checks that the machine opens and points W95_MACHINE at it;
 * then RegCommand::Run picks the handler by subcommand and number of operands. The handlers for
 * keys resolve KEY to a root handle and a sub-key path, do their work and answer an exit code.
 * Results go to the output stream and errors to the error stream, with 1 for a failed operation
 * and 2 for words that cannot be carried out.
 */
#include "tools/w95/reg_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <win32/errors.h>
#include <win32/registry.h>
#include "host/whole_file.h"
#include "kernel32/machine/machine.h"
#include "tools/w95/reg_command_keys.h"
#include "tools/w95/reg_command_transfer.h"

namespace w95 {
namespace {

constexpr int kRefused = 1;
constexpr int kBadCommandLine = 2;

void PrintHelp(std::ostream& out) {
    out << "usage: w95 reg ROOT query KEY [VALUE]\n"
           "       w95 reg ROOT set KEY [VALUE [DATA...]] [--type sz|expand_sz|binary|dword|multi_sz]\n"
           "       w95 reg ROOT delete KEY [VALUE]\n"
           "       w95 reg ROOT export [KEY]\n"
           "       w95 reg ROOT import FILE\n\n"
           "Works with the registry of the machine in ROOT. KEY begins with its root:\n"
           "HKEY_LOCAL_MACHINE (HKLM), HKEY_USERS (HKU), HKEY_CURRENT_USER (HKCU),\n"
           "HKEY_CLASSES_ROOT (HKCR) or HKEY_CURRENT_CONFIG (HKCC), as in 'HKLM\\SOFTWARE\\Example'.\n"
           "VALUE \"\" (an empty argument) is the key's default value.\n\n"
           "  query KEY         the key's values and its sub-keys, in export notation\n"
           "  query KEY VALUE   one value, in export notation\n"
           "  set KEY           makes the key (and the keys above it)\n"
           "  set KEY VALUE DATA...\n"
           "                    sets the value, making the key when needed. DATA by type:\n"
           "                      sz, expand_sz  one text (sz is the default type)\n"
           "                      dword          one number, decimal or 0x hexadecimal\n"
           "                      binary         hex bytes, \"0a 1b ff\" or \"0a1bff\", in one or more\n"
           "                                     arguments\n"
           "                      multi_sz       one argument per string, none for an empty list\n"
           "                    '--' ends the options, for data that begin with '-'.\n"
           "  delete KEY        deletes the key with everything below it\n"
           "  delete KEY VALUE  deletes the value\n"
           "  export [KEY]      REGEDIT4 text of the key and everything below it on standard\n"
           "                    output; without KEY, HKEY_LOCAL_MACHINE and HKEY_USERS\n"
           "  import FILE       applies a REGEDIT4 text: [KEY] makes a key, [-KEY] deletes one,\n"
           "                    \"name\"=- deletes a value\n\n"
           "Exit status: 0 done, 1 the registry refused, 2 bad command line.\n";
}

// type keeps "sz" unless --type is given, and it matters to set alone. The operands do not include
// the subcommand.
struct CommandLine {
    std::string subcommand;
    std::vector<std::string> operands;
    std::string type = "sz";
    bool help = false;
};

// Options may stand anywhere before "--"; the first word that is no option becomes the subcommand
// and later ones the operands. `set HKLM\A n 5 --type dword` gives subcommand "set", operands
// {HKLM\A, n, 5} and type "dword".
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            // Just the first "--" is dropped; a second one is an operand, so "--" itself can be
            // data.
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            line.help = true;
        } else if (!optionsEnded && arg == "--type") {
            if (++i == args.size()) {
                error = "--type needs a type";
                return false;
            }
            // The name is not checked here but in BuildValue, which only a set with a VALUE
            // reaches.
            line.type = args[i];
        } else if (!optionsEnded && arg.rfind("--type=", 0) == 0) {
            line.type = arg.substr(7);
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here because of the size test and counts as an operand;
            // "-5" does, and needs "--" before it.
            error = "unknown option '" + arg + "'";
            return false;
        } else if (line.subcommand.empty()) {
            line.subcommand = arg;
        } else {
            line.operands.push_back(arg);
        }
    }
    return true;
}

// Joins the digits of all arguments before pairing them, so "0a 1b" "ff" and "0a1bff" both give 0a
// 1b ff, and a pair may even be split across arguments. An odd count is refused; no digits at all
// give an empty value. Bytes are appended to data, which may hold some of them after a failure.
bool ParseHexBytes(const std::vector<std::string>& args, std::vector<BYTE>& data) {
    std::string digits;
    for (const auto& arg : args)
        for (char c : arg)
            if (c != ' ' && c != ',' && c != '\t') digits += c;
    if (digits.size() % 2 != 0) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        char* end = nullptr;
        std::string pair = digits.substr(i, 2);
        unsigned long byte = std::strtoul(pair.c_str(), &end, 16);
        // strtoul also takes a leading sign, so "+5" would pass as 5 without the test of the first
        // character.
        if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(pair[0]))) return false;
        data.push_back(static_cast<BYTE>(byte));
    }
    return true;
}

// The first character must be a digit because strtoull skips blanks and takes a '-', wrapping "-1"
// around. Parsing in 64 bits lets 4294967296 be seen as too large instead of being cut to 0.
bool ParseDword(const std::string& text, DWORD& number) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a stale value would
    // look like a failure.
    errno = 0;
    unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFull) return false;
    number = static_cast<DWORD>(parsed);
    return true;
}

// The type and bytes of a value from the type name and the DATA arguments.
bool BuildValue(const std::string& typeName, const std::vector<std::string>& args, RegValue& value,
                std::string& error) {
    if (typeName == "sz" || typeName == "expand_sz") {
        if (args.size() != 1) {
            error = "a " + typeName + " value takes one text";
            return false;
        }
        value.dwType = typeName == "sz" ? REG_SZ : REG_EXPAND_SZ;
        value.data.assign(args[0].begin(), args[0].end());
        // The stored data include the terminator: "ab" becomes 61 62 00.
        value.data.push_back(0);
        return true;
    }
    if (typeName == "dword") {
        DWORD number;
        if (args.size() != 1 || !ParseDword(args[0], number)) {
            error = "a dword value takes one number from 0 to 4294967295 (decimal or 0x hexadecimal)";
            return false;
        }
        value.dwType = REG_DWORD;
        // Lowest byte first, whatever the host's byte order: 256 becomes 00 01 00 00.
        value.data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
                      static_cast<BYTE>(number >> 24)};
        return true;
    }
    if (typeName == "binary") {
        value.dwType = REG_BINARY;
        if (ParseHexBytes(args, value.data)) return true;
        error = "binary data are pairs of hex digits, as in \"0a 1b ff\"";
        return false;
    }
    if (typeName == "multi_sz") {
        value.dwType = REG_MULTI_SZ;
        for (const auto& text : args) {
            value.data.insert(value.data.end(), text.begin(), text.end());
            value.data.push_back(0);
        }
        // The extra terminator ends the list: "a" "b" become 61 00 62 00 00, and no arguments give
        // a single 00.
        value.data.push_back(0);
        return true;
    }
    error = "unknown type '" + typeName + "' (sz, expand_sz, binary, dword or multi_sz)";
    return false;
}

class RegCommand {
public:
    RegCommand(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    // The handlers rely on the operand counts tested here when they index operands. A known name
    // that gets past these tests therefore had a wrong count, which is what the loop below
    // reports.
    int Run(const CommandLine& line) {
        const auto& operands = line.operands;
        if (line.subcommand == "query" && (operands.size() == 1 || operands.size() == 2)) return Query(operands);
        // The number of DATA words depends on the type, so set only needs a KEY here and
        // BuildValue counts the rest.
        if (line.subcommand == "set" && !operands.empty()) return Set(operands, line.type);
        if (line.subcommand == "delete" && (operands.size() == 1 || operands.size() == 2)) return Delete(operands);
        if (line.subcommand == "export" && operands.size() <= 1) return Export(operands);
        if (line.subcommand == "import" && operands.size() == 1) return Import(operands[0]);
        if (line.subcommand.empty()) return Usage("no subcommand given");
        for (const char* known : {"query", "set", "delete", "export", "import"})
            if (line.subcommand == known) return Usage("wrong arguments for '" + line.subcommand + "'");
        return Usage("unknown subcommand '" + line.subcommand + "'");
    }

private:
    int Usage(const std::string& why) {
        m_err << "w95 reg: " << why << " (w95 reg --help)\n";
        return kBadCommandLine;
    }

    int Refused(const std::string& what, LONG result) {
        m_err << "w95 reg: " << what << ": " << DescribeRegError(result) << "\n";
        return kRefused;
    }

    bool KeyPath(const std::string& text, RegKeyPath& path) {
        if (ParseRegKeyPath(text, path)) return true;
        m_err << "w95 reg: unknown root key in '" << text
              << "' (HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG)\n";
        return false;
    }

    // Reads everything and closes the key before printing, so a failed read leaves no partial
    // output.
    int Query(const std::vector<std::string>& operands) {
        RegKeyPath path;
        if (!KeyPath(operands[0], path)) return kBadCommandLine;
        HKEY hKey;
        LONG result = RegOpenKeyExA(path.hRoot, path.subKey.c_str(), 0, KEY_READ, &hKey);
        if (result != ERROR_SUCCESS) return Refused("cannot open " + path.Full(), result);
        RegValue value;
        RegKeyContents contents;
        if (operands.size() == 2) {
            value.name = operands[1];
            result = ReadRegValue(hKey, value);
        } else {
            result = ReadRegKey(hKey, contents);
        }
        RegCloseKey(hKey);
        if (result != ERROR_SUCCESS) {
            std::string what = operands.size() == 2 ? "'" + value.name + "' in " + path.Full() : path.Full();
            return Refused("cannot read " + what, result);
        }

        if (operands.size() == 2) {
            m_out << FormatRegValueLine(value) << "\n";
            return 0;
        }
        m_out << "[" << path.Full() << "]\n";
        for (const auto& each : contents.values) m_out << FormatRegValueLine(each) << "\n";
        for (const auto& name : contents.subkeys) m_out << "[" << path.Full() << "\\" << name << "]\n";
        return 0;
    }

    int Set(const std::vector<std::string>& operands, const std::string& typeName) {
        RegKeyPath path;
        if (!KeyPath(operands[0], path)) return kBadCommandLine;
        RegValue value;
        std::string error;
        // The value is built before the registry is touched, so bad DATA do not leave a newly made
        // key behind.
        if (operands.size() > 1) {
            value.name = operands[1];
            // With just KEY VALUE the range is empty, which binary and multi_sz accept and the
            // other types refuse.
            if (!BuildValue(typeName, {operands.begin() + 2, operands.end()}, value, error)) return Usage(error);
        }
        HKEY hKey;
        LONG result = RegCreateKeyA(path.hRoot, path.subKey.c_str(), &hKey);
        if (result != ERROR_SUCCESS) return Refused("cannot make " + path.Full(), result);
        // Without a VALUE, result still holds the success of RegCreateKeyA, and set has only made
        // the key.
        if (operands.size() > 1)
            result = RegSetValueExA(hKey, value.name.c_str(), 0, value.dwType, value.data.data(),
                                    static_cast<DWORD>(value.data.size()));
        RegCloseKey(hKey);
        if (result != ERROR_SUCCESS) return Refused("cannot set '" + value.name + "' in " + path.Full(), result);
        return 0;
    }

    int Delete(const std::vector<std::string>& operands) {
        RegKeyPath path;
        if (!KeyPath(operands[0], path)) return kBadCommandLine;
        if (operands.size() == 1) {
            // A bare root such as "HKLM" has an empty sub-key; it is turned away before the
            // registry is asked.
            if (path.subKey.empty()) return Usage("a root key cannot be deleted");
            // No sub-keys are walked here: that the whole tree goes rests on RegDeleteKeyA, which
            // on Windows 95 deletes a key with those below it.
            LONG result = RegDeleteKeyA(path.hRoot, path.subKey.c_str());
            return result == ERROR_SUCCESS ? 0 : Refused("cannot delete " + path.Full(), result);
        }
        HKEY hKey;
        // Opened rather than created, so deleting a value of a missing key is an error and makes
        // no key.
        LONG result = RegOpenKeyExA(path.hRoot, path.subKey.c_str(), 0, KEY_WRITE, &hKey);
        if (result != ERROR_SUCCESS) return Refused("cannot open " + path.Full(), result);
        result = RegDeleteValueA(hKey, operands[1].c_str());
        RegCloseKey(hKey);
        if (result != ERROR_SUCCESS) return Refused("cannot delete '" + operands[1] + "' in " + path.Full(), result);
        return 0;
    }

    int Export(const std::vector<std::string>& operands) {
        std::vector<RegKeyPath> keys(1);
        // The two results can go unread because both names are in the root table. The other roots
        // are left out since they show parts of these two and would be written twice.
        if (operands.empty()) {
            ParseRegKeyPath("HKEY_LOCAL_MACHINE", keys[0]);
            keys.resize(2);
            ParseRegKeyPath("HKEY_USERS", keys[1]);
        } else if (!KeyPath(operands[0], keys[0])) {
            return kBadCommandLine;
        }
        return ExportRegKeys(keys, m_out, m_err) ? 0 : kRefused;
    }

    int Import(const std::string& file) {
        std::string text;
        int error = 0;
        if (!host::ReadWholeFile(file, text, error)) {
            m_err << "w95 reg: cannot read " << file << ": " << std::strerror(error) << "\n";
            return kRefused;
        }
        return ImportRegText(text, m_err) ? 0 : kRefused;
    }

    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace

// The order matters: help comes before Machine::Open, so it needs no valid root, and W95_MACHINE
// is set only for a machine that opened and before the first registry call.
int RunRegCommand(const std::string& root, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        err << "w95 reg: " << error << " (w95 reg --help)\n";
        return kBadCommandLine;
    }
    if (line.help) {
        PrintHelp(out);
        return 0;
    }
    if (!Machine::Open(root, &error)) {
        err << "w95 reg: " << error << "\n";
        return kBadCommandLine;
    }
    // Holds for the whole process and is not put back on return.
    setenv("W95_MACHINE", root.c_str(), 1);
    return RegCommand(out, err).Run(line);
}

}  // namespace w95
