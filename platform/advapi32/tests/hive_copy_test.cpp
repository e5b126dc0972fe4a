// W95CopyHiveFile against a writer in another process: every copy decodes as a whole,
// committed hive, however the copy and the writes interleave.
#include <csignal>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

#include <win32/kernel.h>

#include "advapi32/hive/hive_format.h"
#include "registry_fixture.h"

namespace w95 {
namespace {

class HiveCopyTest : public RegistryTest {};

std::vector<BYTE> ReadBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(HiveCopyTest, CopiesMadeDuringAnotherProcesssWritesAreWholeHives) {
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Churn");
    ASSERT_EQ(SetString(key, "v0", "start"), ERROR_SUCCESS);
    RegCloseKey(key);

    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Values that grow the log until it is rewritten, again and again.
        HKEY churn = nullptr;
        RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Churn", &churn);
        for (unsigned i = 0;; ++i)
            SetString(churn, ("v" + std::to_string(i % 64)).c_str(), std::string(200 + i % 300, 'x'));
    }
    int copies = 0;
    for (; copies < 200; ++copies) {
        ASSERT_TRUE(W95CopyHiveFile("C:\\WINDOWS\\System.dat", "C:\\HIVE.CPY"));
        HiveContents contents;
        ASSERT_TRUE(DecodeHiveFile(ReadBytes(HostPath("C:\\HIVE.CPY")), contents)) << "copy " << copies;
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

TEST_F(HiveCopyTest, AMissingHiveIsNotCopied) {
    EXPECT_FALSE(W95CopyHiveFile("C:\\WINDOWS\\NOHIVE.DAT", "C:\\HIVE.CPY"));
    EXPECT_FALSE(HostFileExists("C:\\HIVE.CPY"));
}

}  // namespace
}  // namespace w95
