// The startup code of a program: attaches its DLLs, then calls WinMain with the command
// line after the program name, as the C runtime of Windows does.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>

#include <win32/kernel.h>
#include "kernel32/modules/modules.h"

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);

static LPSTR ArgumentsOf(LPSTR line) {
    bool quoted = false;
    for (; *line && (quoted || (*line != ' ' && *line != '\t')); ++line)
        if (*line == '"') quoted = !quoted;
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

// A program that is told to end (the session ends it with SIGTERM) ends through exit(),
// so that what it wrote through the profile cache reaches the disk. The handler only
// wakes a thread that does the exit; handlers, unlike blocked masks, do not pass on to
// the programs this one starts.
static int g_endPipe[2] = {-1, -1};

static void EndOnTerminationSignal() {
    if (pipe2(g_endPipe, O_CLOEXEC) != 0) return;
    pthread_t waiter;
    pthread_create(
        &waiter, nullptr,
        [](void*) -> void* {
            unsigned char received = 0;
            while (read(g_endPipe[0], &received, 1) < 0 && errno == EINTR) {
            }
            std::exit(128 + received);
        },
        nullptr);
    pthread_detach(waiter);
    struct sigaction action = {};
    action.sa_handler = [](int signal) {
        unsigned char number = static_cast<unsigned char>(signal);
        (void)!write(g_endPipe[1], &number, 1);
    };
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

int main() {
    EndOnTerminationSignal();
    if (!w95::AttachNewModules()) return 1;
    return WinMain(GetModuleHandleA(nullptr), nullptr, ArgumentsOf(GetCommandLineA()), 1);
}
