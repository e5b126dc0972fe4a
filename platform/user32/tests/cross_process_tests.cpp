// Windows of another process: WNDTEST.EXE runs in the test's machine through `w95 run`.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testing/host_command.h"
#include "testing/wait_for.h"
#include "window_test_support.h"

namespace fs = std::filesystem;

namespace w95::user {
namespace {

// Checks that windows owned by a separate process can be found, sent messages and closed, and that
// they vanish with their process. Each test calls StartProgram, which returns the window once it
// is ready or null when it does not appear in time, and then works on it from the test process.
// Two processes are involved: m_runner is the `w95 run` that the test starts and waits for, while
// the program's own pid comes from its window. TearDown kills whatever a test left running.
constexpr const char* kProgramClass = "WndTest";
constexpr const char* kProgramTitle = "WNDTEST_WINDOW";
constexpr UINT kAdd = WM_USER + 1;
constexpr UINT kAskBack = WM_USER + 2;
constexpr UINT kAsked = WM_USER + 10;
constexpr int kProgramExitCode = 3;

class CrossProcess : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        fs::create_directories(HostPath("C:\\TEST"));
        fs::copy_file(BuildDir() + "/testing/programs/WNDTEST.EXE", HostPath("C:\\TEST") + "/WNDTEST.EXE");
    }

    void TearDown() override {
        // Zero means nothing was started or WaitForProgramEnd has already reaped it; signalling
        // the old pid then could hit an unrelated process.
        if (m_runner > 0) {
            DWORD programId = 0;
            // The program's pid can be learned only through its window, so it is looked up before
            // anything is killed.
            if (HWND hwnd = FindWindowA(kProgramClass, kProgramTitle)) GetWindowThreadProcessId(hwnd, &programId);
            if (programId) kill(static_cast<pid_t>(programId), SIGKILL);
            kill(m_runner, SIGKILL);
            // Reaps the runner, so that it does not stay behind as a zombie.
            waitpid(m_runner, nullptr, 0);
        }
        WindowTest::TearDown();
    }

    // Starts WNDTEST.EXE with `w95 run` and waits for its window.
    HWND StartProgram() {
        m_runner = w95::StartW95({"run", Root(), "C:\\TEST\\WNDTEST.EXE", kProgramClass, kProgramTitle});
        HWND hwnd = nullptr;
        bool shown = w95::WaitFor([&] {
            hwnd = FindWindowA(kProgramClass, kProgramTitle);
            // Finding the window is not enough: the tests read its properties, so the wait goes on
            // until ProcessId is set.
            return hwnd && GetPropA(hwnd, "ProcessId");
        });
        return shown ? hwnd : nullptr;
    }

    // The exit code of `w95 run`, which is the program's; -1 when it did not end in time.
    int WaitForProgramEnd() {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the runner is alive, which keeps the polling going.
        if (!w95::WaitFor([&] { return waitpid(m_runner, &status, WNOHANG) == m_runner; })) return -1;
        m_runner = 0;
        // A runner that was itself ended by a signal gives 128, which differs from both codes the
        // tests expect, 3 and 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

private:
    pid_t m_runner = 0;
};

// The LPARAM carries a pointer to the caller's vector, which must outlive the enumeration.
// Returning TRUE keeps EnumWindows going.
BOOL CALLBACK Remember(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

TEST_F(CrossProcess, AHiddenWindowIsFoundWithItsProperties) {
    HWND hwnd = StartProgram();
    ASSERT_TRUE(hwnd);
    // Class and title are found regardless of case.
    EXPECT_EQ(FindWindowA("WNDTEST", "wndtest_window"), hwnd);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    DWORD processId = 0;
    EXPECT_NE(GetWindowThreadProcessId(hwnd, &processId), 0u);
    // Makes sure the window really belongs to another process and the test is not looking at one
    // of its own.
    EXPECT_NE(processId, static_cast<DWORD>(getpid()));
    EXPECT_EQ(GetPropA(hwnd, "ProcessId"), reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(processId)));
    EXPECT_EQ(GetPropA(hwnd, "answer"), reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(42)));
    EXPECT_EQ(GetPropA(hwnd, "Missing"), nullptr);
    char text[64];
    // WNDTEST_WINDOW has 14 characters; the terminating zero is not counted.
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 14);
    EXPECT_STREQ(text, kProgramTitle);
    GetClassNameA(hwnd, text, sizeof text);
    EXPECT_STREQ(text, kProgramClass);
    std::vector<HWND> all;
    EnumWindows(Remember, reinterpret_cast<LPARAM>(&all));
    EXPECT_NE(std::find(all.begin(), all.end(), hwnd), all.end());
    // Only the owner changes its window.
    EXPECT_FALSE(SetPropA(hwnd, "Answer", nullptr));
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

LRESULT CALLBACK AnswersAsked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == kAsked ? 100 : DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(CrossProcess, SendMessageReturnsTheOtherProcesssAnswer) {
    HWND hwnd = StartProgram();
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(SendMessageA(hwnd, kAdd, 40, 2), 42);
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(hwnd, WM_QUERYENDSESSION, 0, static_cast<LPARAM>(ENDSESSION_LOGOFF),
                                    SMTO_ABORTIFHUNG, 5000, &result));
    EXPECT_EQ(result, 1u) << "DefWindowProcA lets the session end";

    // While waiting, this thread answers what the other process sends back to it.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = AnswersAsked;
    windowClass.lpszClassName = "Asked";
    ASSERT_TRUE(RegisterClassA(&windowClass));
    HWND mine = CreateWindowExA(0, "Asked", "asked", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The wait for this answer has to run AnswersAsked on this very thread, or both processes
    // would wait for each other. Its 100 comes back as 101.
    EXPECT_EQ(SendMessageA(hwnd, kAskBack, reinterpret_cast<WPARAM>(mine), 0), 101);
    DestroyWindow(mine);
    UnregisterClassA("Asked", nullptr);

    // Pointers mean nothing in another process.
    EXPECT_EQ(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new")), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST_F(CrossProcess, PostedCloseEndsTheProgram) {
    HWND hwnd = StartProgram();
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(PostMessageA(hwnd, WM_CLOSE, 0, 0));
    // Waiting for the end comes first, because the checks below hold only once the process is
    // gone.
    EXPECT_EQ(WaitForProgramEnd(), kProgramExitCode);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(FindWindowA(kProgramClass, kProgramTitle), nullptr);
    EXPECT_FALSE(PostMessageA(hwnd, WM_CLOSE, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(CrossProcess, AKilledProgramsWindowDisappears) {
    HWND hwnd = StartProgram();
    ASSERT_TRUE(hwnd);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    // Kills the program and not the runner, so the runner can still report how it ended.
    ASSERT_EQ(kill(static_cast<pid_t>(processId), SIGKILL), 0);
    // The runner exits normally with 128 + 9 = 137 for the killed program, so the value arrives
    // through WEXITSTATUS.
    EXPECT_EQ(WaitForProgramEnd(), 128 + SIGKILL);
    EXPECT_EQ(FindWindowA(kProgramClass, kProgramTitle), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    DWORD_PTR result;
    EXPECT_FALSE(SendMessageTimeoutA(hwnd, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << "failed at once, not timed out";
    // The dead process's record is gone from the machine's table.
    for (const auto& entry : fs::directory_iterator(Root() + "/session/windows"))
        EXPECT_EQ(entry.path().extension() == ".wnd", false) << entry.path();
}

}  // namespace
}  // namespace w95::user
