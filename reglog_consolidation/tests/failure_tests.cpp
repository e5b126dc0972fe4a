// Calls that cannot consolidate, and how the library is found.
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
