/*
 * Starts a program as a process of its own, ends it with SIGTERM and checks that a profile value
 * still in its cache reaches the disk. The READY file appears after the value was written, which
 * keeps the signal from coming too early.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <win32/win32.h>
#include "testing/test_machine.h"
#include "testing/wait_for.h"

namespace {

class EndingTest : public w95::TestMachine {};

TEST_F(EndingTest, AProgramToldToEndKeepsWhatItWroteToItsProfiles) {
    std::string program = HostPath("C:\\ENDING.EXE");
    std::filesystem::copy_file(ENDING_PROGRAM_PATH, program);
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), nullptr);
        // Reached only if execl failed; _exit keeps the forked copy from running the test
        // program's exit handlers.
        _exit(127);
    }
    ASSERT_TRUE(w95::WaitFor([&] { return HostFileExists("C:\\READY"); }));
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\ENDING.INI"), "") << "the value still waits in the cache";
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\ENDING.INI"), "[Ending]\r\nWritten=yes\r\n");
}

}  // namespace
