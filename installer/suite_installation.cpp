/*
 * Turns a manifest into a list of steps and carries them out in order, up to the first one that
 * fails. InstallSuite parses the whole text first, then finds the program directory from the
 * steps, then runs them; the steps that register a program look for it in that directory, so the
 * copy that brings it must come earlier in the manifest. RegistryRestoreHint uses the same parsing
 * on the built-in manifest to find the snapshot program. Progress goes to `out`, the reason for a
 * failure to `error`.
 */
#include "installer/suite_installation.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "host_session/installation.h"
#include "host_session/startup_entries.h"

extern const unsigned char kSuiteManifest[];
extern const unsigned long kSuiteManifest_size;

namespace w95::installer {
namespace {

constexpr const char* kSnapshotProgram = "TIMELOOM.EXE";

// One manifest line in three parts. "menu FINDLARK.EXE Mendwell\Web Findlark" has the program as
// first and the entry, with its space, as rest.
struct Step {
    std::string kind;   // copy, runonce, run or menu
    std::string first;  // FROM, VALUE or PROGRAM
    std::string rest;   // FOLDER, PROGRAM or ENTRY
};

bool ParseManifest(const std::string& manifest, std::vector<Step>& steps, std::string& error) {
    std::istringstream lines(manifest);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // getline leaves the carriage return of a CRLF line, which would otherwise end up in the
        // folder or program name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        Step step;
        // Blank lines and comments are skipped after they were counted, so the number in an error
        // matches the text.
        if (!(words >> step.kind) || step.kind[0] == '#') continue;
        // The blanks before the third part are dropped here; getline then takes everything up to
        // the line's end, so "C:\Program Files\Mendwell" stays whole. Trailing blanks stay as
        // well.
        words >> step.first >> std::ws;
        std::getline(words, step.rest);
        bool known = step.kind == "copy" || step.kind == "runonce" || step.kind == "run" || step.kind == "menu";
        if (!known || step.rest.empty() || (step.kind == "copy" && step.first != "suite" && step.first != "system")) {
            error = "the manifest's line " + std::to_string(number) + " is not a step: " + line;
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

std::string WindowsFolder(const Machine& machine, std::string folder) {
    const std::string mark = "%WINDIR%";
    // The mark is replaced only at the very start of the folder and only in this exact case.
    if (folder.compare(0, mark.size(), mark) == 0) folder = machine.WindowsDir() + folder.substr(mark.size());
    return folder;
}

// The folder that receives the built suite, by the manifest's steps; "" when none does.
std::string ProgramDirectory(const Machine& machine, const std::vector<Step>& steps) {
    for (const Step& step : steps)
        if (step.kind == "copy" && step.first == "suite") return WindowsFolder(machine, step.rest);
    return "";
}

bool RunStep(const Machine& machine, const InstallSources& sources, const Step& step,
             const std::string& programDirectory, std::ostream& out, std::string& error) {
    if (step.kind == "copy") {
        const std::string& source = step.first == "suite" ? sources.suiteDir : sources.systemDir;
        // Checked when the step's turn comes, so the steps before it have already taken effect
        // when this fails.
        if (!std::filesystem::is_directory(source)) {
            error = "nothing to install: " + source + " is not a folder (build the suite first)";
            return false;
        }
        return session::CopyFolderInto(machine, source, WindowsFolder(machine, step.rest), out, error);
    }
    const std::string& fileName = step.kind == "menu" ? step.first : step.rest;
    std::string program = session::InstalledFileShortPath(programDirectory + "\\" + fileName);
    // A program that the build does not carry is no error: its step is passed over and the
    // installation goes on.
    if (program.empty()) return true;
    if (step.kind == "menu") return session::AddProgramsMenuEntry(step.rest, program, out, error);
    // ParseManifest lets only four kinds through, so what is neither copy, menu nor run is runonce
    // here.
    return session::RegisterStartupValue(step.kind == "run" ? session::kRunKey : session::kRunOnceKey, step.first,
                                         program, out, error);
}

}  // namespace

const std::string& SuiteManifest() {
    // The length is passed along, so the embedded bytes need no closing zero. The string is built
    // once, on the first call.
    static const std::string manifest(reinterpret_cast<const char*>(kSuiteManifest), kSuiteManifest_size);
    return manifest;
}

bool InstallSuite(const Machine& machine, const InstallSources& sources, const std::string& manifest, std::ostream& out,
                  std::string& error) {
    std::vector<Step> steps;
    if (!ParseManifest(manifest, steps, error)) return false;
    const std::string programDirectory = ProgramDirectory(machine, steps);
    for (const Step& step : steps)
        if (!RunStep(machine, sources, step, programDirectory, out, error)) return false;
    return true;
}

std::string RegistryRestoreHint(const Machine& machine) {
    std::vector<Step> steps;
    std::string error;
    if (!ParseManifest(SuiteManifest(), steps, error)) return "";
    const std::string program = ProgramDirectory(machine, steps) + "\\" + kSnapshotProgram;
    ResolvedPath resolved;
    DWORD resolveError = 0;
    // The path must resolve and the file must also exist; otherwise there is no snapshot program
    // to point the user to.
    if (!machine.Resolve(program, resolved, resolveError) || !resolved.exists) return "";
    return "to restore it from a snapshot: TIMELOOM restore N \"Windows Registry\" (" + program +
           "; TIMELOOM list shows the snapshots)";
}

}  // namespace w95::installer
