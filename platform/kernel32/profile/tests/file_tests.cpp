// Which file a name means, WIN.INI, and files that cannot be written.
#include "profile_test.h"

namespace w95 {
namespace {

// The write uses the bare name and the last read uses the full path in another case. Getting "v"
// from both shows that the two spellings lead to one file.
TEST_F(ProfileTest, ABareFileNameMeansTheFileInTheWindowsDirectory) {
    ASSERT_TRUE(Set("S", "k", "v", "bare.ini"));
    Flush("bare.ini");
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\bare.ini"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(Get("S", "k", "C:\\windows\\BARE.INI"), "v");
}

// The current directory must be set before the write, because the relative name gets its meaning
// from it. The folder exists as SUB while the name says sub, so the write has to find the folder
// without regard to case.
TEST_F(ProfileTest, APathWithAFolderIsResolvedAgainstTheCurrentDirectory) {
    ASSERT_TRUE(CreateDirectoryA("C:\\WORK", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\WORK\\SUB", nullptr));
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\WORK"));
    ASSERT_TRUE(Set("S", "k", "v", "sub\\local.ini"));
    Flush("sub\\local.ini");
    EXPECT_EQ(ReadHostFile("C:\\WORK\\SUB\\local.ini"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(Get("S", "k", ".\\SUB\\LOCAL.INI"), "v");
}

TEST_F(ProfileTest, TheFunctionsWithoutAFileWorkOnWinIni) {
    EXPECT_EQ(GetProfileIntA("windows", "missing", 3), 3u);
    char buffer[64];
    // The count leaves out the closing NUL: "(None)" is 6 characters.
    EXPECT_EQ(GetProfileStringA("Desktop", "Wallpaper", "", buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "(None)");

    ASSERT_TRUE(WriteProfileStringA("windows", "run", "C:\\PROGRA~1\\PLUS\\NOTEPAD.EXE"));
    // The literal's own closing NUL follows the written \0 and gives the list its double NUL.
    ASSERT_TRUE(WriteProfileSectionA("Notepad", "Restart Mode=1\0"));
    EXPECT_EQ(GetProfileIntA("NOTEPAD", "restart mode", 0), 1u);
    // One entry, "Wallpaper=(None)", is 16 characters and its NUL makes 17. The second NUL that
    // ends the list is not counted.
    EXPECT_EQ(GetProfileSectionA("Desktop", buffer, sizeof buffer), 17u);
    EXPECT_FALSE(WriteProfileStringA(nullptr, nullptr, nullptr));  // the flush
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\WIN.INI"),
              "[windows]\r\nload=\r\nrun=C:\\PROGRA~1\\PLUS\\NOTEPAD.EXE\r\nNullPort=None\r\n\r\n"
              "[Desktop]\r\nWallpaper=(None)\r\n[Notepad]\r\nRestart Mode=1\r\n");
    EXPECT_EQ(Get("windows", "run", nullptr), "C:\\PROGRA~1\\PLUS\\NOTEPAD.EXE");  // a null file is WIN.INI too
}

TEST_F(ProfileTest, AFlushAnswersFalseAsOnWindows95AndTheLastErrorTellsItWorked) {
    ASSERT_TRUE(Set("S", "k", "v"));
    // A marker value, so that ERROR_SUCCESS below can only come from the flush call itself and is
    // not left over from before.
    SetLastError(12345);
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, kFile));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(ReadHostFile(kFile), "[S]\r\nk=v\r\n");
}

TEST_F(ProfileTest, AMissingFileIsCreatedByTheFirstWrite) {
    EXPECT_FALSE(HostFileExists(kFile));
    ASSERT_TRUE(Set("S", "k", "v"));
    EXPECT_EQ(FlushedText(), "[S]\r\nk=v\r\n");
}

TEST_F(ProfileTest, AFileInAMissingFolderCannotBeWritten) {
    const char* file = "C:\\NOWHERE\\X.INI";
    // The missing folder is not created for the write. The error names the path, unlike the
    // missing file in the test above, which is simply created.
    EXPECT_FALSE(Set("S", "k", "v", file));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(WritePrivateProfileSectionA("S", "k=v\0", file));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(Get("S", "k", file), "<default>");
}

TEST_F(ProfileTest, AReadOnlyFileIsNotWrittenAndKeepsWhatItSaid) {
    WriteHostFile(kFile, "[S]\r\nk=old\r\n");
    ASSERT_TRUE(SetFileAttributesA(kFile, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(Set("S", "k", "new"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(WritePrivateProfileSectionA("S", "k=new\0", kFile));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    BYTE data[] = {1};
    EXPECT_FALSE(WritePrivateProfileStructA("S", "k", data, sizeof data, kFile));
    // All three writes were refused, so the old value must still be read. A refused write that
    // stayed in the cache would show up here, or in the file after the flush below.
    EXPECT_EQ(Get("S", "k"), "old");
    EXPECT_EQ(FlushedText(), "[S]\r\nk=old\r\n");
}

TEST_F(ProfileTest, ADirectoryIsNoProfileFile) {
    // Reading a folder is answered with the default like a missing file, while writing to it fails
    // with access denied instead of path not found.
    EXPECT_EQ(Get("S", "k", "C:\\WINDOWS\\SYSTEM"), "<default>");
    EXPECT_FALSE(Set("S", "k", "v", "C:\\WINDOWS\\SYSTEM"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(ProfileTest, AnAttributeOfTheFileSurvivesARewrite) {
    WriteHostFile(kFile, "[S]\r\nk=1\r\n");
    ASSERT_TRUE(SetFileAttributesA(kFile, FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(Set("S", "k", "2"));
    // The attribute is set before the write, so this flush is what could lose it by putting a new
    // file in place of the old one.
    Flush();
    EXPECT_EQ(GetFileAttributesA(kFile) & FILE_ATTRIBUTE_HIDDEN, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

TEST_F(ProfileTest, ANullSectionNameIsRefusedForWrites) {
    // A null section is refused when a key is given. With section, key and value all null the same
    // function is a flush, as the test above uses it.
    EXPECT_FALSE(Set(nullptr, "k", "v"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(WritePrivateProfileSectionA(nullptr, "k=v\0", kFile));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Flushing after the refused writes shows that they left nothing pending that would create the
    // file.
    Flush();
    EXPECT_FALSE(HostFileExists(kFile));
}

}  // namespace
}  // namespace w95
