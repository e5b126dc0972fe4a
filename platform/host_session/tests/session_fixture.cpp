/*
 * Prepares a test machine for session tests by copying the two built test programs into its test
 * folder, and ends any session still running before the machine itself is torn down. The other
 * helpers plant startup values in the machine's registry, look whether one is still there, and
 * poll the text files that started programs write. A test thus sets values first, boots, and then
 * reads files to learn what ran.
 */
#include "platform/host_session/tests/session_fixture.h"

#include <filesystem>
#include <sstream>

#include <win32/win32.h>

namespace fs = std::filesystem;

namespace w95::session {
namespace {

void CopyInto(const fs::path& source, const std::string& hostFolder) {
    fs::create_directories(hostFolder);
    fs::copy_file(source, fs::path(hostFolder) / source.filename(), fs::copy_options::overwrite_existing);
}

}  // namespace

void SessionMachine::SetUp() {
    TestMachine::SetUp();
    fs::create_directories(HostPath("C:\\Program Files") + "/Test");
    for (const char* program : {"LINEPROG.EXE", "ENDSESS.EXE"})
        CopyInto(BuildDir() + "/testing/programs/" + program, HostPath(kTestDir));
}

void SessionMachine::TearDown() {
    EndLeftoverSession(Root());
    TestMachine::TearDown();
}

std::vector<std::string> SessionMachine::Lines(const std::string& windowsPath) const {
    std::vector<std::string> lines;
    std::istringstream text(ReadHostFile(windowsPath));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

bool SessionMachine::WaitForLines(const std::string& windowsPath, size_t count, int timeoutMs) const {
    // Counts an unterminated last line as well, because getline returns it; a line still being
    // written can end the wait.
    return WaitFor([&] { return Lines(windowsPath).size() >= count; }, timeoutMs);
}

void SessionMachine::SetStartValue(const char* key, const char* name, const std::string& commandLine) {
    HKEY handle = nullptr;
    std::string path = std::string("Software\\Microsoft\\Windows\\CurrentVersion\\") + key;
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
        ERROR_SUCCESS);
    // The size of REG_SZ data includes the terminating null, hence one more than the string's
    // length.
    ASSERT_EQ(RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(commandLine.c_str()),
                             static_cast<DWORD>(commandLine.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

bool SessionMachine::HasStartValue(const char* key, const char* name) {
    HKEY handle = nullptr;
    std::string path = std::string("Software\\Microsoft\\Windows\\CurrentVersion\\") + key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    // With no buffers given, the query only tells whether the value exists.
    bool found = RegQueryValueExA(handle, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return found;
}

}  // namespace w95::session
