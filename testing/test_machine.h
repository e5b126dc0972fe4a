// The fixture of every test that needs a machine: a fresh one in a temporary folder,
// with W95_MACHINE pointing at it and TZ=UTC, removed again after the test.
#pragma once
#include <ctime>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace w95 {

struct MachineOptions;

class TestMachine : public ::testing::Test {
public:
    // The build tree (build/suite holds the suite, build/bin the host commands).
    static std::string BuildDir();

protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& Root() const { return m_root; }
    // The host file a Windows path of this machine stands for (matched without regard to case).
    std::string HostPath(const std::string& windowsPath) const;
    void WriteHostFile(const std::string& windowsPath, const std::string& bytes) const;
    std::string ReadHostFile(const std::string& windowsPath) const;
    bool HostFileExists(const std::string& windowsPath) const;
    void SetHostFileTime(const std::string& windowsPath, std::time_t modified) const;

    // Runs `body` in a forked child process and returns its exit status (or -1 when it
    // died). The child sees the same machine.
    static int RunChild(const std::function<int()>& body);

    // Machines with a CD-ROM drive or sample contents override this.
    virtual void ConfigureMachine(MachineOptions&) {}

private:
    std::string m_root;
};

}  // namespace w95
