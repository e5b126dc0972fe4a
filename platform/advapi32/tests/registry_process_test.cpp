// Several processes of one machine: what one writes the others read, concurrent writers
// lose nothing, and key handles are never shared.
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "registry_fixture.h"

namespace w95 {
namespace {

using RegistryProcessTest = RegistryTest;

TEST_F(RegistryProcessTest, TheParentReadsWhatAChildWrote) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared");
    ASSERT_EQ(SetString(key, "before", "parent"), ERROR_SUCCESS);
    // This read makes the parent take in the hive before the child changes it, so the later reads
    // through the same open key show whether it notices a newer file.
    EXPECT_EQ(Query(key, "before"), Text("parent"));

    // The lambda's result becomes the child's exit status: 1 means the key did not open, 2 that
    // one of the changes failed.
    ASSERT_EQ(RunChild([] {
                  HKEY child;
                  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared", 0, KEY_WRITE, &child) != ERROR_SUCCESS)
                      return 1;
                  bool ok = SetString(child, "from child", "child") == ERROR_SUCCESS &&
                            RegDeleteValueA(child, "before") == ERROR_SUCCESS &&
                            SetString(HKEY_CURRENT_USER, "user", "child") == ERROR_SUCCESS;
                  return ok ? 0 : 2;
              }),
              0);

    EXPECT_EQ(Query(key, "from child"), Text("child"));
    EXPECT_EQ(Query(key, "before"), "<error 2>");
    // HKEY_CURRENT_USER lives in the other hive, so this checks that changes to User.Dat are
    // noticed too.
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "user"), Text("child"));
    RegCloseKey(key);
}

TEST_F(RegistryProcessTest, AChildReadsWhatTheParentWroteAfterTheChildLooked) {
    // The child uses ready to say that it has looked, and the writer uses proceed to say that the
    // value is there. Each pipe carries a single byte.
    int ready[2], proceed[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(proceed), 0);
    // The parent writes on a helper thread while the child, which has already read
    // the hive, waits for it.
    std::thread writer([&] {
        char byte;
        // This blocks until the child has looked once. Writing earlier could let the child's first
        // look find the key and spoil the test.
        if (read(ready[0], &byte, 1) != 1) return;
        HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later");
        SetString(key, "v", "parent");
        RegCloseKey(key);
        // The byte is sent only after the value is set and the key closed, so the child cannot
        // look again too soon.
        byte = 'g';
        (void)!write(proceed[1], &byte, 1);
    });
    int status = RunChild([&] {
        // The key must still be missing here, and the look itself makes the child read the hive in
        // its old state. Status 3 below then means that it went on using that state.
        if (QueryAt(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "v") != "<error 2>") return 1;
        char byte = 'r';
        if (write(ready[1], &byte, 1) != 1 || read(proceed[0], &byte, 1) != 1) return 2;
        return QueryAt(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "v") == Text("parent") ? 0 : 3;
    });
    // The thread uses the pipe ends, so it has to finish before they are closed.
    writer.join();
    for (int fd : {ready[0], ready[1], proceed[0], proceed[1]}) close(fd);
    EXPECT_EQ(status, 0);
}

TEST_F(RegistryProcessTest, ConcurrentWritersLoseNoChange) {
    constexpr int kWriters = 4;
    constexpr int kValuesEach = 150;
    // 1 KiB values, so that the hive is rewritten whole several times on the way.
    const std::string data(1024, 'd');
    // The key is made before the fork, so that the writers compete only in setting values.
    RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Busy"));
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        // The test forks directly because the writers must run side by side, whereas RunChild
        // returns only with a child's exit status.
        pid_t pid = fork();
        if (pid == 0) {
            HKEY key;
            // A child leaves through _exit, so it neither carries on with the parent's loop nor
            // runs the test program's cleanup.
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Busy", 0, KEY_WRITE, &key) != ERROR_SUCCESS) _exit(1);
            for (int i = 0; i < kValuesEach; ++i) {
                std::string name = "w" + std::to_string(writer) + "_" + std::to_string(i);
                if (SetString(key, name.c_str(), data) != ERROR_SUCCESS) _exit(2);
            }
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // WEXITSTATUS means something only after a normal exit, so a writer killed by a signal is
        // caught by WIFEXITED first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Busy");
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Writer and index make each name unique, w0_0 to w3_149, so 4 * 150 = 600 values must exist.
    // A change overwritten by another writer would lower the count.
    EXPECT_EQ(values, static_cast<DWORD>(kWriters * kValuesEach));
    EXPECT_EQ(Query(key, "w3_149"), Text(data));
    RegCloseKey(key);
}

TEST_F(RegistryProcessTest, KeyHandlesAreUniqueAcrossProcesses) {
    int numbers[2];
    ASSERT_EQ(pipe(numbers), 0);
    // The handles stay open on purpose: a closed handle's number might be given out again and look
    // like a duplicate. A failed open returns a shorter list, which the size checks on the pipe
    // then catch.
    auto openMany = [] {
        std::vector<DWORD> handles;
        for (int i = 0; i < 100; ++i) {
            HKEY key;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key) != ERROR_SUCCESS) return handles;
            handles.push_back(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(key)));
        }
        return handles;
    };
    std::vector<DWORD> all = openMany();  // the parent holds a block of numbers before the children start
    for (int child = 0; child < 2; ++child) {
        ASSERT_EQ(RunChild([&] {
                      std::vector<DWORD> handles = openMany();
                      ssize_t size = static_cast<ssize_t>(handles.size() * sizeof(DWORD));
                      // The 100 handles take 400 bytes, which fit in the pipe's buffer, so the
                      // child can finish before the parent starts to read.
                      return write(numbers[1], handles.data(), static_cast<size_t>(size)) == size ? 0 : 1;
                  }),
                  0);
        std::vector<DWORD> received(100);
        ASSERT_EQ(read(numbers[0], received.data(), received.size() * sizeof(DWORD)),
                  static_cast<ssize_t>(received.size() * sizeof(DWORD)));
        all.insert(all.end(), received.begin(), received.end());
    }
    // The parent opens more keys after the children, to show that it does not run on into numbers
    // they were given.
    std::vector<DWORD> more = openMany();
    all.insert(all.end(), more.begin(), more.end());
    close(numbers[0]);
    close(numbers[1]);

    // The set drops duplicates, so its size equals that of the list, 400 handles in all, only when
    // every number differs.
    EXPECT_EQ(std::set<DWORD>(all.begin(), all.end()).size(), all.size()) << "no number was given twice";
    for (DWORD handle : all) EXPECT_LT(handle, 0x80000000u) << "clear of the predefined roots";
}

}  // namespace
}  // namespace w95
