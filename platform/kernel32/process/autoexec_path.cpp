/*
 * Works out the program search path that the boot drive's AUTOEXEC.BAT sets, as a list of folders.
 * The batch text is not executed: each line is checked by itself for a PATH assignment, and the
 * value found so far is carried into the next one.
 */
#include "kernel32/process/autoexec_path.h"

#include <sstream>

#include "host/whole_file.h"
#include "kernel32/text/text.h"

namespace w95::session {
namespace {

// The value a PATH line assigns, or false when the line sets no path.
bool PathAssignment(std::string line, std::string& value) {
    line = Trim(line);
    if (!line.empty() && line[0] == '@') line = Trim(line.substr(1));
    std::string upper = ToUpper(line);
    if (upper.rfind("SET ", 0) == 0) {
        line = Trim(line.substr(4));
        upper = ToUpper(line);
        // The name must be followed by an equals sign, so "SET PATHEXT=.COM" is refused at the
        // "E".
        if (upper.rfind("PATH", 0) != 0) return false;
        line = Trim(line.substr(4));
        if (line.empty() || line[0] != '=') return false;
        value = Trim(line.substr(1));
        return true;
    }
    // A bare PATH assigns nothing; refusing it here also keeps the read of line[4] in range.
    if (upper.rfind("PATH", 0) != 0 || upper.size() == 4) return false;
    char separator = line[4];
    if (separator != '=' && separator != ' ' && separator != '\t') return false;
    value = Trim(line.substr(5));
    return true;
}

// The upper-case copy gets the same replacements, so offsets found in it hold for the result.
// Searching resumes after the inserted text, so a %PATH% inside the previous value cannot loop.
// With "C:\DOS" before, "%path%;C:\GAMES" becomes "C:\DOS;C:\GAMES".
std::string Expanded(const std::string& value, const std::string& previous) {
    std::string result = value;
    std::string upper = ToUpper(result);
    for (size_t at = upper.find("%PATH%"); at != std::string::npos; at = upper.find("%PATH%", at + previous.size())) {
        result.replace(at, 6, previous);
        upper.replace(at, 6, previous);
    }
    return result;
}

}  // namespace

// A later assignment replaces the earlier path unless it mentions %PATH%. Empty parts are dropped,
// so "C:\DOS;;C:\GAMES" gives two folders.
std::vector<std::string> PathOfBatchText(const std::string& text) {
    std::string path;
    std::istringstream lines(text);
    for (std::string line, value; std::getline(lines, line);)
        if (PathAssignment(line, value)) path = Expanded(value, path);
    std::vector<std::string> folders;
    std::istringstream parts(path);
    for (std::string folder; std::getline(parts, folder, ';');)
        if (!Trim(folder).empty()) folders.push_back(Trim(folder));
    return folders;
}

std::vector<std::string> AutoexecPath(const Machine& machine) {
    std::string full = std::string(1, machine.BootDrive()) + ":\\AUTOEXEC.BAT";
    ResolvedPath file;
    DWORD error = 0;
    if (!machine.Resolve(full, file, error) || !file.exists) return {};
    // One that cannot be read sets no PATH, as a missing one.
    std::string text;
    int readError = 0;
    if (!host::ReadWholeFile(file.hostPath, text, readError)) return {};
    return PathOfBatchText(text);
}

}  // namespace w95::session
