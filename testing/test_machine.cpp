/*
 * Builds a machine in a new temporary folder for each test and publishes its root through the
 * environment, which forked children inherit. The file helpers take Windows paths and pass them
 * through HostPath, so they reach files by the machine's own path rules. Teardown withdraws the
 * variable and deletes the folder.
 */
#include "testing/test_machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kernel32/machine/machine.h"
#include "tools/w95/machine_builder.h"

namespace fs = std::filesystem;

namespace w95 {

void TestMachine::SetUp() {
    setenv("TZ", "UTC", 1);
    tzset();
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/w95-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    MachineOptions options = BuiltPersonality(BuildDir());
    // The hook runs before the machine is created, so that a derived fixture's changes to the
    // options take effect.
    ConfigureMachine(options);
    std::string error;
    ASSERT_TRUE(CreateMachine(m_root, options, error)) << error;
    setenv("W95_MACHINE", m_root.c_str(), 1);
}

void TestMachine::TearDown() {
    unsetenv("W95_MACHINE");
    std::error_code ec;
    // Read-only folders would stop the removal.
    for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_root, ec);
}

std::string TestMachine::HostPath(const std::string& windowsPath) const {
    auto machine = Machine::Open(m_root, nullptr);
    std::string full;
    DWORD error = 0;
    ResolvedPath resolved;
    if (machine && machine->Normalize(windowsPath, "C:\\", full, error) && machine->Resolve(full, resolved, error))
        return resolved.hostPath;
    // A path below a missing folder: spell it out as given.
    std::string rest = windowsPath.size() > 3 ? windowsPath.substr(3) : "";
    // For example, "C:\New\a.txt" loses its first three characters and becomes "New/a.txt", which
    // gives ROOT/C/New/a.txt.
    for (char& c : rest)
        if (c == '\\') c = '/';
    return m_root + "/" + static_cast<char>(std::toupper(windowsPath[0])) + "/" + rest;
}

void TestMachine::WriteHostFile(const std::string& windowsPath, const std::string& bytes) const {
    std::string path = HostPath(windowsPath);
    // HostPath also answers for folders that do not exist yet, so the parents are created before
    // the file is opened.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TestMachine::ReadHostFile(const std::string& windowsPath) const {
    std::ifstream in(HostPath(windowsPath), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool TestMachine::HostFileExists(const std::string& windowsPath) const {
    struct stat st;
    return stat(HostPath(windowsPath).c_str(), &st) == 0;
}

void TestMachine::SetHostFileTime(const std::string& windowsPath, std::time_t modified) const {
    // The first entry is the access time and the second the modification time; both get the same
    // whole second.
    struct timespec times[2] = {{modified, 0}, {modified, 0}};
    utimensat(AT_FDCWD, HostPath(windowsPath).c_str(), times, 0);
}

int TestMachine::RunChild(const std::function<int()>& body) {
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    fflush(nullptr);
    pid_t pid = fork();
    // _exit keeps the child from running the test process's exit handlers. Only the low 8 bits of
    // the result survive, so 256 would arrive as 0.
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TestMachine::BuildDir() {
    // The environment variable wins over the path compiled in.
    const char* dir = std::getenv("W95_BUILD_DIR");
    return dir ? dir : W95_DEFAULT_BUILD_DIR;
}

}  // namespace w95
