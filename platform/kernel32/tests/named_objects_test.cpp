// Named kernel objects are the machine's: two processes of one machine that use one name
// use one object, wait on it together and see a mutex's owner die; other machines and
// processes outside a machine have names of their own.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include <win32/win32.h>
#include "testing/test_machine.h"
#include "tools/w95/machine_builder.h"

namespace {

class NamedObjectsTest : public w95::TestMachine {
protected:
    // Runs `body` in a child process beside the test.
    static pid_t StartChild(const std::function<int()>& body) {
        // Pending stdio output would be copied into the child by fork and could then be printed
        // twice, so it is flushed first.
        fflush(nullptr);
        pid_t pid = fork();
        // _exit skips the exit handlers and static destructors the child inherited, so it cannot
        // run cleanup that belongs to the parent. The result of `body` becomes the exit code.
        if (pid == 0) _exit(body());
        return pid;
    }
    // Blocks until the child ends and reaps it. A child killed by a signal gives -1, as does a
    // failed waitpid, so -1 cannot be confused with an exit code of 0 to 255.
    static int ExitCodeOf(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The child's signal that it got where the test waits for it; the test holds the
    // event from before the child starts, so that the signal cannot go with the child's
    // handle.
    static void Signal(const char* name) {
        // The name exists already, so this opens the test's event and the two flags have no
        // effect. The event is manual-reset and stays set until the test looks at it.
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, name);
        SetEvent(ready);
        CloseHandle(ready);
    }
};

TEST_F(NamedObjectsTest, OneNameInTwoProcessesIsOneObject) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "QvShared.Event");
    // The parent owns the mutex from its creation and keeps it while the child runs, which is what
    // makes the child's wait time out.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "QvShared.Mutex");
    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 5, "QvShared.Semaphore");
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "QvShared.Mapping");
    ASSERT_TRUE(event && mutex && semaphore && mapping);
    // Tells about the last of the four creations: success rather than ERROR_ALREADY_EXISTS means
    // the mapping's name was new.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // A length of 0 maps the whole mapping, here 4096 bytes.
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    std::strcpy(view, "from the parent");

    // The child returns a different number for each step that fails, so the value in a failed
    // comparison names the step; 0 means that all of them passed.
    EXPECT_EQ(RunChild([] {
                  // The name differs from the parent's in case alone and must still find the same
                  // event.
                  HANDLE again = CreateEventA(nullptr, TRUE, FALSE, "qvshared.event");
                  if (!again || GetLastError() != ERROR_ALREADY_EXISTS) return 1;
                  if (!SetEvent(again)) return 2;
                  HANDLE owned = OpenMutexA(0, FALSE, "QvShared.Mutex");
                  if (!owned || WaitForSingleObject(owned, 0) != WAIT_TIMEOUT) return 3;
                  // A handle to the mutex does not make the child its owner, so it may not release
                  // it.
                  if (ReleaseMutex(owned) || GetLastError() != ERROR_NOT_OWNER) return 4;
                  HANDLE counted = OpenSemaphoreA(0, FALSE, "QvShared.Semaphore");
                  LONG previous = -1;
                  // The count was 0, which comes back in `previous`, and is 2 afterwards, within
                  // the maximum of 5.
                  if (!counted || !ReleaseSemaphore(counted, 2, &previous) || previous != 0) return 5;
                  HANDLE shared = OpenFileMappingA(FILE_MAP_WRITE, FALSE, "QvShared.Mapping");
                  auto* seen = static_cast<char*>(MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, 0));
                  if (!seen || std::strcmp(seen, "from the parent") != 0) return 6;
                  std::strcpy(seen, "from the child");
                  return 0;
              }),
              0);
    // The child set the event and raised the semaphore before it ended. Both effects outlast it
    // because the parent holds handles: the event is signaled, two waits take the semaphore's two
    // units and a third finds none.
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_STREQ(view, "from the child");
    // Succeeds because the child's attempts left the parent's ownership untouched.
    EXPECT_TRUE(ReleaseMutex(mutex));
    UnmapViewOfFile(view);
    for (HANDLE handle : {event, mutex, semaphore, mapping}) CloseHandle(handle);
}

TEST_F(NamedObjectsTest, ANameBelongsToOneKindOfObject) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "QvKind");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(RunChild([] {
                  // A name in use by another kind of object gives ERROR_INVALID_HANDLE, for
                  // creating as for opening, while a name nobody uses gives ERROR_FILE_NOT_FOUND.
                  if (CreateMutexA(nullptr, FALSE, "QvKind") || GetLastError() != ERROR_INVALID_HANDLE) return 1;
                  if (OpenSemaphoreA(0, FALSE, "QvKind") || GetLastError() != ERROR_INVALID_HANDLE) return 2;
                  if (OpenMutexA(0, FALSE, "QvNoSuchName") || GetLastError() != ERROR_FILE_NOT_FOUND) return 3;
                  // Opening it as the right kind still works after the refused attempts.
                  if (OpenEventA(0, FALSE, "QvKind") == nullptr) return 4;
                  return 0;
              }),
              0);
    CloseHandle(event);
}

TEST_F(NamedObjectsTest, AnObjectLastsWhileAnyLiveProcessHoldsIt) {
    // A child that ends without closing its handle lets go of it all the same.
    EXPECT_EQ(RunChild([] { return CreateEventA(nullptr, TRUE, TRUE, "QvLeft") ? 0 : 1; }), 0);
    // The child's event was created signaled and this one is created unsignaled. Had the old
    // object survived, the last error would be ERROR_ALREADY_EXISTS and the wait below would
    // succeed.
    HANDLE fresh = CreateEventA(nullptr, TRUE, FALSE, "QvLeft");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(fresh, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "a new object, not the child's";

    // Held by the parent, the object outlives the child's handle.
    EXPECT_EQ(RunChild([] {
                  HANDLE again = OpenEventA(0, FALSE, "QvLeft");
                  if (!again || !SetEvent(again)) return 1;
                  return CloseHandle(again) ? 0 : 2;
              }),
              0);
    // The child set the event and closed its own handle; the state belongs to the object, so the
    // parent still finds it signaled.
    EXPECT_EQ(WaitForSingleObject(fresh, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(fresh);
    EXPECT_EQ(OpenEventA(0, FALSE, "QvLeft"), nullptr) << "gone with its last handle";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(NamedObjectsTest, AWaitingProcessWakesWhenAnotherSignals) {
    // `go` is auto-reset, so the one wait it satisfies also clears it, which is checked at the
    // end. `waiting` is manual-reset and just reports that the child has got as far as its wait.
    HANDLE go = CreateEventA(nullptr, FALSE, FALSE, "QvGo");
    HANDLE waiting = CreateEventA(nullptr, TRUE, FALSE, "QvWaiting");
    pid_t child = StartChild([] {
        HANDLE named = OpenEventA(0, FALSE, "QvGo");
        // An unnamed event belongs to the child alone. Putting it before the named one makes the
        // child wait on both sorts together and gives the named event index 1.
        HANDLE local = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE both[] = {local, named};
        Signal("QvWaiting");
        // The wait result becomes the exit code, of which the system keeps eight bits: the named
        // event gives 1, while a timeout, 258, would arrive as 2.
        return static_cast<int>(WaitForMultipleObjects(2, both, FALSE, 20000));
    });
    ASSERT_EQ(WaitForSingleObject(waiting, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    // The pause makes it likely that a sleeping process is woken, but the result does not depend
    // on it: an event set too early stays set until the child's wait takes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // most likely asleep by now
    SetEvent(go);
    EXPECT_EQ(ExitCodeOf(child), 1) << "woken by the named event, the second of its objects";
    EXPECT_EQ(WaitForSingleObject(go, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the auto-reset event was taken";
    CloseHandle(go);
    CloseHandle(waiting);
}

TEST_F(NamedObjectsTest, AWaitOnNamedAndProcessObjectsWakesForEither) {
    HANDLE named = CreateEventA(nullptr, TRUE, FALSE, "QvMixed");
    HANDLE local = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The named event stays unset during the first wait, so the wake-up has to come from the
    // process's own event, set about 50 ms later by this thread.
    std::thread setter([local] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SetEvent(local);
    });
    HANDLE both[] = {named, local};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 20000), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    setter.join();
    // Waiting for all fails while `named` is unset. `local` is manual-reset and stays set, so
    // setting `named` is enough for the same wait to succeed.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(named);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(named);
    CloseHandle(local);
}

TEST_F(NamedObjectsTest, AMutexWhoseOwnerDiesIsAbandoned) {
    struct Case {
        const char* what;
        bool killed;    // the owning process is killed, or its owning thread just ends
        bool withMore;  // waited for together with an unsignaled event before it
    };
    for (Case c : {Case{"owner process killed", true, false}, Case{"killed, among other objects", true, true},
                   Case{"owning thread ended", false, false}}) {
        SCOPED_TRACE(c.what);
        // Created without an owner, so that the child or the thread below can take it. The
        // parent's handle keeps the mutex in being when its owner dies.
        HANDLE mutex = CreateMutexA(nullptr, FALSE, "QvAbandoned");
        HANDLE other = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, "QvOwned");
        pid_t child = 0;
        if (c.killed) {
            child = StartChild([] {
                HANDLE owned = CreateMutexA(nullptr, TRUE, "QvAbandoned");
                // Asking for ownership on creation has no effect on a mutex that exists already,
                // so the child must wait to become the owner.
                if (GetLastError() != ERROR_ALREADY_EXISTS || WaitForSingleObject(owned, 0) != WAIT_OBJECT_0) return 1;
                Signal("QvOwned");
                // Keeps the child alive and owning the mutex until the signal kills it; returning
                // would be an ordinary exit.
                pause();
                return 0;
            });
            // The kill must come after the child reports that it owns the mutex, or there would be
            // no owner to lose.
            ASSERT_EQ(WaitForSingleObject(taken, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
            kill(child, SIGKILL);
        } else {
            // The thread takes the mutex and ends without releasing it. The join makes sure that
            // it has ended before the test waits.
            std::thread([mutex] { WaitForSingleObject(mutex, 0); }).join();
        }
        HANDLE both[] = {other, mutex};
        DWORD result = c.withMore ? WaitForMultipleObjects(2, both, FALSE, 20000) : WaitForSingleObject(mutex, 20000);
        // The index of the mutex is added to WAIT_ABANDONED_0 just as it is to WAIT_OBJECT_0:
        // second in the array, it gives WAIT_ABANDONED_0 + 1.
        EXPECT_EQ(result, static_cast<DWORD>(WAIT_ABANDONED_0 + (c.withMore ? 1 : 0)));
        EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "the waiter owns it now";
        // Two releases match two successful waits: the abandoned one gave ownership as well, and
        // the one after it was the same thread waiting again.
        EXPECT_TRUE(ReleaseMutex(mutex));
        EXPECT_TRUE(ReleaseMutex(mutex));
        // Abandonment is reported to one waiter. After a proper release, another process gets
        // plain WAIT_OBJECT_0.
        EXPECT_EQ(RunChild([] {
                      HANDLE again = OpenMutexA(0, FALSE, "QvAbandoned");
                      return static_cast<int>(WaitForSingleObject(again, 0));
                  }),
                  static_cast<int>(WAIT_OBJECT_0))
            << "released by its new owner, no longer abandoned";
        if (child) {
            // Death by SIGKILL reads as -1; an early return from the child would show here as 1.
            // The call also reaps the child.
            EXPECT_EQ(ExitCodeOf(child), -1);
        }
        // The next round uses the same names. Were `taken` kept, it would still be set, and that
        // round could kill its child before the child owned the mutex.
        for (HANDLE handle : {mutex, other, taken}) CloseHandle(handle);
    }
}

TEST_F(NamedObjectsTest, NamesAreNotSharedWithOtherMachinesOrProcessesOutsideOne) {
    // Created signaled, while the children create theirs unsignaled: a child whose wait times out
    // cannot be looking at this event.
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, "QvMachine");
    ASSERT_NE(event, nullptr);
    // A sibling of this machine's root, not a folder inside it, so it is removed separately at the
    // end.
    std::string other = Root() + "-other";
    std::string error;
    ASSERT_TRUE(w95::CreateMachine(other, w95::BuiltPersonality(BuildDir()), error)) << error;
    for (const char* machine : {other.c_str(), static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(machine ? "another machine" : "no machine");
        // The variable is changed in the child, before its first named call, so the parent's own
        // environment and machine stay as they were.
        EXPECT_EQ(RunChild([machine] {
                      if (machine)
                          setenv("W95_MACHINE", machine, 1);
                      else
                          unsetenv("W95_MACHINE");
                      HANDLE own = CreateEventA(nullptr, TRUE, FALSE, "QvMachine");
                      if (!own || GetLastError() != ERROR_SUCCESS) return 1;
                      return WaitForSingleObject(own, 0) == WAIT_TIMEOUT ? 0 : 2;
                  }),
                  0);
    }
    EXPECT_EQ(RunChild([] { return OpenEventA(0, FALSE, "QvMachine") ? 0 : 1; }), 0) << "still this machine's";
    CloseHandle(event);
    std::filesystem::remove_all(other);
}

TEST_F(NamedObjectsTest, SemaphoresCountUpToTheirMaximum) {
    // Semaphores with and without a name must keep the same rules, so both go through the same
    // steps.
    for (const char* name : {static_cast<const char*>(nullptr), "QvCounted"}) {
        SCOPED_TRACE(name ? "named" : "unnamed");
        // An initial count of 3 above a maximum of 2 is refused.
        EXPECT_EQ(CreateSemaphoreA(nullptr, 3, 2, name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 2, name);
        ASSERT_NE(semaphore, nullptr);
        LONG previous = -1;
        EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
        EXPECT_EQ(previous, 1);
        // The count went from 1 to 2 above, so one more would pass the maximum. The refused
        // release adds nothing.
        EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
        HANDLE twice[] = {semaphore, semaphore};
        // Two units are left. This wait is given one handle of the array and takes one, the next
        // wait takes the other, and the last finds a count of 0.
        EXPECT_EQ(WaitForMultipleObjects(1, twice, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(WaitForSingleObject(semaphore, 10), static_cast<DWORD>(WAIT_TIMEOUT));
        CloseHandle(semaphore);
    }
}

}  // namespace
