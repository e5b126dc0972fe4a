// Texts from a module's string table and from the suite's message file, with the module
// and the message file installed in a program directory of the machine.
#include <cstring>
#include <filesystem>

#include <win32/kernel.h>

#include "MessageString.h"
#include "testing/test_machine.h"

namespace {

// Installs a test module and the message file into a program directory on an emulated machine,
// then reads their texts through CMessageString. The fixture loads the module before each test,
// and the tests build their own CMessageString from that module, from a directory, or from both.
// String-table rows come from the module, numbered messages from the file in the program
// directory. Text handed out in a new buffer goes back through UnReadStrTableMessage, and a failed
// read is checked together with its error code.
constexpr const char* kProgramDirectory = "C:\\Program Files\\Mendwell\\";

class MessageStringTest : public w95::TestMachine {
protected:
    void SetUp() override {
        // The base class goes first, because the directory, file and library calls below need its
        // machine.
        TestMachine::SetUp();
        CreateDirectoryA("C:\\Program Files", nullptr);  // a fresh machine may have it
        ASSERT_TRUE(CreateDirectoryA(kProgramDirectory, nullptr));
        // The standard library's copy works on host paths, while the Win32 calls take the
        // machine's own C: names, so the directory is translated once here.
        std::string program = HostPath(kProgramDirectory);
        std::filesystem::copy_file(TEST_MODULE_PATH, program + "/MSGTEST.DLL");
        std::filesystem::copy_file(BuildDir() + "/suite/" MESSAGE_FILE_NAME, program + "/" MESSAGE_FILE_NAME);
        m_module = LoadLibraryA("C:\\Program Files\\Mendwell\\MSGTEST.DLL");
        ASSERT_NE(m_module, nullptr) << GetLastError();
    }
    void TearDown() override {
        // The module is released while the machine it was loaded on still stands.
        FreeLibrary(m_module);
        TestMachine::TearDown();
    }

    HMODULE m_module = nullptr;
};

TEST_F(MessageStringTest, TheProgramDirectoryIsTheModulesDirectoryWithABackslash) {
    CMessageString fromModule(m_module);
    // Compared without regard to case, since this path comes from the loaded module and not from
    // text the test passed in.
    EXPECT_EQ(lstrcmpiA(fromModule.GetProgramDirectory(), kProgramDirectory), 0) << fromModule.GetProgramDirectory();
    CMessageString fromDirectory("C:\\Program Files\\Mendwell");
    EXPECT_STREQ(fromDirectory.GetProgramDirectory(), kProgramDirectory);
}

TEST_F(MessageStringTest, RowsComeInANewBufferOrInTheCallersCutToItsSize) {
    CMessageString strings(kProgramDirectory, m_module);
    // The null module makes the call fall back on the one given to the constructor.
    LPSTR text = strings.ReadStrTableMessage(10, nullptr, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Notifications");
    strings.UnReadStrTableMessage(text);

    text = strings.ReadStrTableMessage(11, nullptr, m_module);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(std::strlen(text), 256u);
    EXPECT_STREQ(text + std::strlen(text) - 4, "End.") << "a long row is read whole";
    strings.UnReadStrTableMessage(text);

    // Six bytes hold five characters and the terminator, so "Notifications" is cut to "Notif".
    char buffer[6];
    EXPECT_EQ(strings.ReadStrTableMessage(10, buffer, nullptr, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Notif");
}

TEST_F(MessageStringTest, AMissingRowOrABufferWithoutItsSizeGivesNoText) {
    CMessageString strings(m_module);
    // The test module has rows 10 and 11 only.
    EXPECT_EQ(strings.ReadStrTableMessage(12, nullptr, nullptr), nullptr);
    EXPECT_EQ(strings.GetErrorCode(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    char buffer[64] = "untouched";
    EXPECT_EQ(strings.ReadStrTableMessage(10, buffer, nullptr), nullptr);
    EXPECT_EQ(strings.GetErrorCode(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_STREQ(buffer, "untouched");
}

TEST_F(MessageStringTest, TheMessageFileHasATextForEveryMessageOfTheSnapshotBrowser) {
    CMessageString messages(m_module);
    for (UINT number : {104u, 105u, 107u, 109u, 110u}) {
        LPSTR text = nullptr;
        ASSERT_TRUE(messages.ReadMessage(number, &text)) << number << ": " << messages.GetErrorCode();
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::strlen(text), 20u) << number;
        messages.UnReadStrTableMessage(text);
    }
}

TEST_F(MessageStringTest, AMissingMessageOrMessageFileGivesNoText) {
    // Starts as a non-null value, so that the null check below proves the failed call reset it.
    LPSTR text = reinterpret_cast<LPSTR>(1);
    CMessageString messages(kProgramDirectory);
    EXPECT_FALSE(messages.ReadMessage(106, &text));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(messages.GetErrorCode(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));

    // A directory without the message file gives a different error than a file without the
    // message.
    CMessageString elsewhere("C:\\WINDOWS\\");
    EXPECT_FALSE(elsewhere.ReadMessage(104, &text));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(elsewhere.GetErrorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
