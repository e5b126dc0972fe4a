// Runs a DOS program in DOSBox: checks what would go into the DOS command line, writes
// DOSBox's configuration and a run script into a temporary folder, runs DOSBox there
// with a deadline and reads back the status and output the script left.
#include "tools/w95/dos_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "host/number_text.h"
#include "host/replacement_file.h"
#include "host/whole_file.h"

extern char** environ;

namespace fs = std::filesystem;

namespace w95 {
namespace {

// The PSP holds the command tail in 127 bytes, the closing CR among them.
constexpr size_t kMaxCommandTail = 126;
// DOSBox keeps a drive's folder in a 512-byte buffer and appends names below it.
constexpr size_t kMaxHostFolder = 400;
constexpr int kHighestExitCode = 255;

constexpr const char* kScriptFile = "RUN.BAT";
constexpr const char* kStatusFile = "STATUS.TXT";
constexpr const char* kOutputFile = "OUTPUT.TXT";
constexpr std::string_view kStatusExit = "EXIT ";
constexpr std::string_view kStatusNoDirectory = "NODIR";
constexpr std::string_view kStatusNoProgram = "NOPROGRAM";

DosRunResult Failure(std::string error) {
    return {false, -1, {}, std::move(error)};
}

// A fresh folder under the host's temporary directory, removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "w95-dos-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Characters that DOSBox's shell or its batch files act on: redirection, pipes,
// batch variables, quotes, and control characters that end or garble a line.
bool IsCommandLineSpecial(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || std::strchr("\"%<>|&", c) != nullptr;
}

std::string DescribeCharacter(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        return hex;
    }
    return std::string("'") + c + "'";
}

// False with an error naming `what` when the text cannot go into the script.
bool CheckCommandLineText(const std::string& what, const std::string& text, std::string& error) {
    for (char c : text) {
        if (IsCommandLineSpecial(c)) {
            error = what + " contains " + DescribeCharacter(c) + ", which would change the DOS command line";
            return false;
        }
    }
    return true;
}

struct DosPath {
    char drive;
    std::string fromRoot;  // "\\" for the root, else without a trailing backslash

    std::string Full() const { return std::string(1, drive) + ':' + fromRoot; }
    bool IsRoot() const { return fromRoot == "\\"; }
};

std::optional<DosPath> ParseDosPath(const std::string& text) {
    if (text.size() < 3 || !std::isalpha(static_cast<unsigned char>(text[0])) || text[1] != ':' || text[2] != '\\')
        return std::nullopt;
    DosPath path{static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), text.substr(2)};
    while (path.fromRoot.size() > 1 && path.fromRoot.back() == '\\') path.fromRoot.pop_back();
    return path;
}

const DosDrive* FindDrive(const std::vector<DosDrive>& drives, char letter) {
    for (const DosDrive& drive : drives)
        if (std::toupper(static_cast<unsigned char>(drive.letter)) == letter) return &drive;
    return nullptr;
}

// `path` is the parsed DOS path; false with an error when it cannot be used.
bool CheckDosPath(const std::string& what, const std::string& text, const std::vector<DosDrive>& drives, DosPath& path,
                  std::string& error) {
    std::optional<DosPath> parsed = ParseDosPath(text);
    if (!parsed) {
        error = what + " \"" + text + "\" is not a DOS path with a drive, like C:\\DIR";
        return false;
    }
    if (!CheckCommandLineText(what, text, error)) return false;
    if (text.find(' ') != std::string::npos) {
        error = what + " \"" + text + "\" contains a space; give its short (8.3) form";
        return false;
    }
    if (!FindDrive(drives, parsed->drive)) {
        error = what + " \"" + text + "\" is on drive " + parsed->drive + ":, which the machine does not have";
        return false;
    }
    path = *parsed;
    return true;
}

bool CheckDrives(const std::vector<DosDrive>& drives, std::string& error) {
    bool seen[26] = {};
    for (const DosDrive& drive : drives) {
        int letter = std::toupper(static_cast<unsigned char>(drive.letter));
        if (letter < 'A' || letter > 'Y') {
            error = "drive letter " + DescribeCharacter(drive.letter) +
                    " is not available (A to Y; DOSBox keeps Z: for itself)";
            return false;
        }
        if (seen[letter - 'A']) {
            error = std::string("drive ") + static_cast<char>(letter) + ": is given twice";
            return false;
        }
        seen[letter - 'A'] = true;

        std::string what = std::string("the folder of drive ") + static_cast<char>(letter) + ':';
        std::error_code ec;
        if (!fs::is_directory(drive.hostDir, ec)) {
            error = what + " (" + drive.hostDir + ") is not a directory";
            return false;
        }
        if (!CheckCommandLineText(what, drive.hostDir, error)) return false;
        if (fs::absolute(drive.hostDir, ec).string().size() > kMaxHostFolder) {
            error = what + " is longer than DOSBox accepts";
            return false;
        }
    }
    return true;
}

// The scratch drive holds the status and output files; it takes the highest free
// letter so that the machine's own drives keep theirs.
std::optional<char> PickScratchDrive(const std::vector<DosDrive>& drives) {
    for (char letter = 'Y'; letter >= 'C'; --letter)
        if (!FindDrive(drives, letter)) return letter;
    return std::nullopt;
}

// An argument with spaces is quoted so that it stays one word; quotes themselves are
// refused, so the quoting cannot be broken.
std::string CommandTail(const std::vector<std::string>& args) {
    std::string tail;
    for (const std::string& arg : args) {
        bool quoted = arg.empty() || arg.find(' ') != std::string::npos;
        tail += ' ';
        tail += quoted ? '"' + arg + '"' : arg;
    }
    return tail;
}

struct RunPlan {
    DosPath program;
    DosPath currentDirectory;
    std::string commandTail;
    char scratchDrive = 0;
};

// `plan` is filled in; false with an error when the request cannot run.
bool PlanRun(const DosRunRequest& request, RunPlan& plan, std::string& error) {
    if (request.timeoutSeconds <= 0) {
        error = "the timeout must be at least one second";
        return false;
    }
    if (!CheckDrives(request.drives, error) ||
        !CheckDosPath("the program", request.program, request.drives, plan.program, error))
        return false;
    if (plan.program.IsRoot()) {
        error = "the program \"" + request.program + "\" names no file";
        return false;
    }
    if (!CheckDosPath("the current directory", request.currentDirectory, request.drives, plan.currentDirectory, error))
        return false;
    for (size_t i = 0; i < request.args.size(); ++i)
        if (!CheckCommandLineText("argument " + std::to_string(i + 1), request.args[i], error)) return false;
    plan.commandTail = CommandTail(request.args);
    if (plan.commandTail.size() > kMaxCommandTail) {
        error = "the arguments take " + std::to_string(plan.commandTail.size()) +
                " characters; a DOS command line holds " + std::to_string(kMaxCommandTail);
        return false;
    }
    std::optional<char> scratch = PickScratchDrive(request.drives);
    if (!scratch) {
        error = "no drive letter is left for the runner's scratch drive";
        return false;
    }
    plan.scratchDrive = *scratch;
    return true;
}

// DOSBox's configuration: no sound or MIDI devices to probe, and an autoexec that
// mounts the drives, calls the run script on the scratch drive and exits. (The
// script does not fit into the autoexec, which DOSBox keeps in 4 KB.)
std::string DosboxConfig(const DosRunRequest& request, const RunPlan& plan, const fs::path& scratchFolder) {
    std::ostringstream config;
    config << "[sdl]\noutput=surface\n"
           << "[mixer]\nnosound=true\n"
           << "[midi]\nmpu401=none\nmididevice=none\n"
           << "[autoexec]\n@ECHO OFF\n";
    for (const DosDrive& drive : request.drives) {
        std::error_code ec;
        config << "MOUNT " << static_cast<char>(std::toupper(static_cast<unsigned char>(drive.letter))) << " \""
               << fs::absolute(drive.hostDir, ec).string() << '"' << (drive.cdrom ? " -t cdrom" : "") << '\n';
    }
    config << "MOUNT " << plan.scratchDrive << " \"" << scratchFolder.string() << "\"\n"
           << "CALL " << plan.scratchDrive << ":\\" << kScriptFile << '\n'
           << "EXIT\n";
    return config.str();
}

// A batch file that runs the program from its current directory and leaves a status
// line on the scratch drive: its ERRORLEVEL, or why it did not run.
std::string RunScript(const RunPlan& plan) {
    std::string scratch = std::string(1, plan.scratchDrive) + ":\\";
    std::string status = std::string(" >") + scratch + kStatusFile + "\r\n";
    const DosPath& directory = plan.currentDirectory;
    std::ostringstream script;
    script << "@ECHO OFF\r\n" << directory.drive << ":\r\n";
    // A failed CD would leave the program running, and writing, somewhere else.
    if (!directory.IsRoot()) script << "IF NOT EXIST " << directory.Full() << "\\*.* GOTO NODIR\r\n";
    script << "CD " << directory.fromRoot << "\r\n"
           << "IF NOT EXIST " << plan.program.Full() << " GOTO NOPROGRAM\r\n"
           << plan.program.Full() << plan.commandTail << " <NUL >" << scratch << kOutputFile << "\r\n";

    // IF ERRORLEVEL n holds for n and above, so the highest match is the exit code.
    for (int code = kHighestExitCode; code >= 1; --code)
        script << "IF ERRORLEVEL " << code << " GOTO EXIT" << code << "\r\n";
    script << "ECHO " << kStatusExit << 0 << status << "GOTO END\r\n";
    for (int code = kHighestExitCode; code >= 1; --code)
        script << ":EXIT" << code << "\r\nECHO " << kStatusExit << code << status << "GOTO END\r\n";
    script << ":NODIR\r\nECHO " << kStatusNoDirectory << status << "GOTO END\r\n"
           << ":NOPROGRAM\r\nECHO " << kStatusNoProgram << status << ":END\r\n";
    return script.str();
}

// The file's bytes, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadBytes(const fs::path& path) {
    std::string bytes;
    int error = 0;
    if (!host::ReadWholeFile(path.string(), bytes, error)) return std::nullopt;
    return bytes;
}

std::optional<std::string> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view rest(path);
    for (;;) {
        size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        fs::path candidate = fs::path(dir.empty() ? "." : std::string(dir)) / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

// SDL draws and plays nowhere, and HOME points into the run's folder so that DOSBox
// neither reads nor writes the user's own settings.
std::vector<std::string> DosboxEnvironment(const fs::path& home) {
    const std::string_view replaced[] = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "HOME="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        bool keep = true;
        for (std::string_view name : replaced) keep = keep && !text.starts_with(name);
        if (keep) environment.emplace_back(text);
    }
    environment.push_back("SDL_VIDEODRIVER=dummy");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back("HOME=" + home.string());
    return environment;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void WaitForExit(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Runs dosbox in its own process group, output to `log`, and waits for it; at the
// deadline the whole group is killed. False with an error when it did not exit by itself.
bool RunDosbox(const std::string& dosbox, const fs::path& folder, const fs::path& config, const fs::path& log,
               int timeoutSeconds, std::string& error) {
    std::vector<std::string> argv = {dosbox, "-conf", config.string()};
    std::vector<std::string> environment = DosboxEnvironment(folder);
    std::vector<char*> argvPointers = PointersTo(argv);
    std::vector<char*> environmentPointers = PointersTo(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    int spawnError =
        posix_spawn(&pid, dosbox.c_str(), &actions, &attributes, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawnError != 0) {
        error = "cannot start " + dosbox + ": " + std::strerror(spawnError);
        return false;
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        pid_t done = waitpid(pid, nullptr, WNOHANG);
        // ECHILD: it ended and was reaped already, as when the caller ignores SIGCHLD.
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            WaitForExit(pid);
            error = "dosbox did not finish within " + std::to_string(timeoutSeconds) + " seconds and was stopped";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of("\r\n ");
    if (end == std::string::npos) return {};
    size_t newline = text.find_last_of('\n', end);
    size_t start = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(start, end + 1 - start);
}

// Reads what the autoexec left on the scratch drive.
DosRunResult CollectResult(const DosRunRequest& request, const fs::path& scratchFolder, const fs::path& log) {
    std::optional<std::string> statusFile = ReadBytes(scratchFolder / kStatusFile);
    if (!statusFile) {
        std::string lastLine = LastLine(ReadBytes(log).value_or(""));
        return Failure("dosbox ended without running the program" +
                       (lastLine.empty() ? std::string() : "; it said: " + lastLine));
    }
    std::string status = *statusFile;
    status.erase(status.find_last_not_of("\r\n ") + 1);
    if (status == kStatusNoDirectory)
        return Failure("the current directory " + request.currentDirectory + " was not found");
    if (status == kStatusNoProgram) return Failure("the program " + request.program + " was not found");
    std::optional<int> exitCode = status.starts_with(kStatusExit)
                                      ? host::ParseNumber<int>(std::string_view(status).substr(kStatusExit.size()))
                                      : std::nullopt;
    if (!exitCode) return Failure("dosbox left an unreadable status: " + status);
    return {true, *exitCode, ReadBytes(scratchFolder / kOutputFile).value_or(""), {}};
}

// DOSBox's configuration beside the scratch folder, and the run script in it.
bool PrepareRun(const DosRunRequest& request, const RunPlan& plan, const fs::path& config,
                const fs::path& scratchFolder) {
    std::error_code ec;
    int error = 0;
    return fs::create_directory(scratchFolder, ec) &&
           host::ReplaceWholeFile(config.string(), DosboxConfig(request, plan, scratchFolder), error) &&
           host::ReplaceWholeFile((scratchFolder / kScriptFile).string(), RunScript(plan), error);
}

}  // namespace

DosRunResult RunDosProgram(const DosRunRequest& request) {
    RunPlan plan;
    std::string error;
    if (!PlanRun(request, plan, error)) return Failure(error);
    std::optional<std::string> dosbox = FindOnPath("dosbox");
    if (!dosbox) return Failure("dosbox was not found on PATH; install it (Debian package \"dosbox\")");

    TemporaryFolder folder;
    if (!folder.IsValid()) return Failure("cannot create a temporary folder for dosbox");
    fs::path scratchFolder = folder.Path() / "scratch";
    fs::path config = folder.Path() / "dosbox.conf";
    fs::path log = folder.Path() / "dosbox.log";
    if (!CheckCommandLineText("the temporary folder", scratchFolder.string(), error)) return Failure(error);
    if (!PrepareRun(request, plan, config, scratchFolder))
        return Failure("cannot prepare dosbox's files in " + folder.Path().string());
    if (!RunDosbox(*dosbox, folder.Path(), config, log, request.timeoutSeconds, error)) return Failure(error);
    return CollectResult(request, scratchFolder, log);
}

bool IsDosExecutable(const std::string& hostPath) {
    std::ifstream file(hostPath, std::ios::binary);
    char signature[2] = {};
    if (!file.read(signature, sizeof signature)) return false;
    return (signature[0] == 'M' && signature[1] == 'Z') || (signature[0] == 'Z' && signature[1] == 'M');
}

}  // namespace w95
