/*
 * Runs threads on pthreads and gives each a ThreadObject that others can wait on. CreateThread
 * passes a ThreadStart to RunThread, which adopts the object as t_self, publishes its id and runs
 * the routine; FinishThread then records the exit code and wakes the waiters. Threads started
 * elsewhere get their object on the first call of CurrentThreadObject. The exit code, the finished
 * flag and the queued calls are used under WaitMutex, and the queue is emptied by alertable waits.
 */
#include "kernel32/threads/threads.h"

#include <sys/syscall.h>
#include <pthread.h>
#include <algorithm>
#include <unistd.h>

#include <win32/kernel.h>

namespace w95 {
namespace {

thread_local std::shared_ptr<ThreadObject> t_self;

struct ThreadStart {
    LPTHREAD_START_ROUTINE routine;
    LPVOID parameter;
    std::shared_ptr<ThreadObject> self;
};

void FinishThread(DWORD exitCode) {
    {
        std::lock_guard<std::mutex> lock(WaitMutex());
        t_self->exitCode = exitCode;
        t_self->finished = true;
    }
    NotifyWaiters();
}

void* RunThread(void* argument) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    t_self = start->self;
    {
        std::lock_guard<std::mutex> lock(WaitMutex());
        // Set under the lock because CreateThread may be waiting for the id to become nonzero.
        t_self->id = static_cast<DWORD>(syscall(SYS_gettid));
    }
    NotifyWaiters();
    DWORD exitCode = start->routine(start->parameter);
    FinishThread(exitCode);
    return nullptr;
}

}  // namespace

std::shared_ptr<ThreadObject> CurrentThreadObject() {
    // A forked child's one thread is a new thread with an id of its own.
    static const bool forkHandled = [] {
        // The child inherits a copy of t_self that carries the parent thread's id; clearing it
        // makes the next call build a new object.
        pthread_atfork(nullptr, nullptr, [] { t_self = nullptr; });
        return true;
    }();
    (void)forkHandled;
    if (!t_self) {
        t_self = std::make_shared<ThreadObject>();
        t_self->id = static_cast<DWORD>(syscall(SYS_gettid));
    }
    return t_self;
}

}  // namespace w95

using namespace w95;

extern "C" HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                                      LPVOID lpParameter, DWORD, LPDWORD lpThreadId) {
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>();
    // RunThread takes ownership and frees it; it is deleted here only when no thread was started.
    auto* start = new ThreadStart{lpStartAddress, lpParameter, thread};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // pthreads refuses sizes below PTHREAD_STACK_MIN, so smaller requests are raised to it; 0
    // keeps the default size.
    if (dwStackSize) pthread_attr_setstacksize(&attributes, std::max<SIZE_T>(dwStackSize, PTHREAD_STACK_MIN));
    pthread_t id;
    int error = pthread_create(&id, &attributes, RunThread, start);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete start;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The id is known once the thread runs; callers that ask for it get it at once.
    if (lpThreadId) {
        std::unique_lock<std::mutex> lock(WaitMutex());
        WaitCondition().wait(lock, [&] { return thread->id != 0 || thread->finished; });
        *lpThreadId = thread->id;
    }
    return AddHandle(thread);
}

extern "C" void WINAPI ExitThread(DWORD dwExitCode) {
    // FinishThread uses t_self unchecked, and a thread not started by CreateThread may not have
    // one yet.
    CurrentThreadObject();
    FinishThread(dwExitCode);
    pthread_exit(nullptr);
}

extern "C" BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    auto thread = hThread == GetCurrentThread() ? CurrentThreadObject() : HandleObject<ThreadObject>(hThread);
    if (!thread || !lpExitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(WaitMutex());
    *lpExitCode = thread->exitCode;
    return TRUE;
}

extern "C" HANDLE WINAPI GetCurrentThread(void) {
    // A constant that means the calling thread, whichever that is; functions taking a thread
    // handle compare against it before looking the handle up.
    return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));
}

extern "C" DWORD WINAPI GetCurrentThreadId(void) {
    return CurrentThreadObject()->id;
}

extern "C" DWORD WINAPI QueueUserAPC(PAPCFUNC pfnAPC, HANDLE hThread, ULONG_PTR dwData) {
    auto thread = hThread == GetCurrentThread() ? CurrentThreadObject() : HandleObject<ThreadObject>(hThread);
    if (!thread || !pfnAPC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(WaitMutex());
        // A finished thread will never wait again, so a call queued to it would never run.
        if (thread->finished) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        thread->apcs.emplace_back(pfnAPC, dwData);
    }
    // Wakes the target if it sleeps in an alertable wait, so that it finds the call.
    NotifyWaiters();
    return 1;
}
