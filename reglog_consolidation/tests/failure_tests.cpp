// Calls that cannot consolidate, and how the library is found.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "hivler_test.h"
#include "mfc/afx_memory.h"

using w95::ChangeLogWriter;
using w95::RegData;

TEST_F(HivlerTest, ANullPathAnswers5) {
    EXPECT_EQ(ParseRegistryOutPut(nullptr), HIVLER_NULL_PATH);
}

TEST_F(HivlerTest, AMissingLogAnswers3AndStaysMissing) {
    EXPECT_EQ(ParseRegistryOutPut(kLog), HIVLER_MISSING_ENTRY);
    EXPECT_FALSE(HostFileExists(kLog));
}

TEST_F(HivlerTest, ALogWhoseHeaderReadsButWhichCannotBeOpenedAnswers7Untouched) {
    // A bare file name means the Windows directory to the profile functions, but the
    // current directory to CreateFileA: the header reads and the file does not open.
    const std::string text = IniText("[RM]\nMaxPathLen=20\n[CK 1]\nP=HKEY_CURRENT_USER\\A\n");
    WriteHostFile(kLog, text);
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    EXPECT_EQ(ParseRegistryOutPut("VADIDI.INI"), HIVLER_CANNOT_OPEN);
    EXPECT_EQ(LogText(), text);
}

static BOOL RefuseEveryAllocation(size_t, LONG) {
    return FALSE;
}

TEST_F(HivlerTest, WithoutMemoryForTheGroupsNothingIsIndexedAndTheRecordsStay) {
    {
        ChangeLogWriter log(kLog);
        log.CreateKey("HKEY_CURRENT_USER\\A");
        log.DeleteKey("HKEY_CURRENT_USER\\A");
        log.Stop();
    }
    WritePrivateProfileStringA("Stale", "Key", "Value", kLog);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, kLog);
    AFX_ALLOC_HOOK pfnOld = AfxSetAllocHook(RefuseEveryAllocation);
    DWORD dwResult = ParseRegistryOutPut(kLog);
    AfxSetAllocHook(pfnOld);
    EXPECT_EQ(dwResult, HIVLER_OUT_OF_MEMORY);
    EXPECT_EQ(LogText(), IniText(R"([CK 1]
P=HKEY_CURRENT_USER\A
[DK 2]
P=HKEY_CURRENT_USER\A
[RM]
MaxPathLen=20
LogCount=2
MaxValueLen=0
)"));
}

// Whether this build can limit a process's address space: the sanitizers reserve
// terabytes of it up front.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCanBeLimited = false;
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif

TEST_F(HivlerTest, AHeaderClaimingLongerPathsThanTheLogHoldsAsksNoMoreMemoryThanTheLog) {
    WriteHostFile(kLog, IniText("[CK 1]\nP=HKEY_CURRENT_USER\\A\n[RM]\nMaxPathLen=4000000000\nLogCount=1\n"));
    int status = RunChild([] {
        // Room for the process as it is and a little more, far less than the header claims.
        if (kAddressSpaceCanBeLimited) {
            long pages = 0;
            FILE* statm = std::fopen("/proc/self/statm", "r");
            if (!statm || std::fscanf(statm, "%ld", &pages) != 1) return 2;
            std::fclose(statm);
            const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (512u << 20);
            const struct rlimit room = {limit, limit};
            if (setrlimit(RLIMIT_AS, &room) != 0) return 3;
        }
        return ParseRegistryOutPut(kLog) == HIVLER_SUCCESS ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetPrivateProfileIntA("RPC", "Count", 0, kLog), 1u);
}
