// Installing the suite into a machine: what lands where, the start-up entries and the
// Programs menu, by the steps of a manifest.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <win32/win32.h>
#include "kernel32/machine/machine.h"
#include "installer/suite_installation.h"
#include "testing/host_command.h"
#include "testing/test_machine.h"

namespace fs = std::filesystem;

namespace w95::installer {
namespace {

// Gives each test a machine and a small source tree beneath the same root, which the test fills
// with the files its build should carry. The sources start without files, so a program that a test
// does not write counts as not built.
class InstallationTest : public TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        // InstallSuite requires that the calling process run inside the machine. The last argument
        // replaces the value that an earlier test has left, and Root() is used only after the base
        // class has set up.
        setenv("W95_MACHINE", Root().c_str(), 1);
        m_sources = {Root() + "/built/suite", Root() + "/built/system"};
        // WriteFile opens files but creates no folders, so those that the tests write into are
        // made here.
        fs::create_directories(m_sources.suiteDir + "/Help");
        fs::create_directories(m_sources.systemDir);
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::trunc) << text;
    }
    std::string StartValue(const char* key, const char* name) const {
        HKEY handle = nullptr;
        std::string path = std::string("Software\\Microsoft\\Windows\\CurrentVersion\\") + key;
        // Zeroed because the result of the query below is not checked: a value that is missing
        // leaves the buffer empty, and the caller gets "" just as it does for a missing key.
        char value[MAX_PATH] = {};
        DWORD size = sizeof value;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "";
        RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(handle);
        return value;
    }
    bool Install(std::string& output, const std::string& manifest = SuiteManifest()) {
        std::ostringstream out;
        std::string error;
        bool installed = InstallSuite(*Machine::Open(Root(), nullptr), m_sources, manifest, out, error);
        // Progress and error are joined, so a test can search one string whether or not the
        // installation succeeded.
        output = out.str() + error;
        return installed;
    }

    // A test may change these paths before it calls Install, as the one for the missing build
    // does.
    InstallSources m_sources;
};

TEST_F(InstallationTest, TheSuiteGoesIntoItsProgramDirectoryAndRegistersItsStartPrograms) {
    WriteFile(m_sources.suiteDir + "/QVINIT32.EXE", "first run");
    WriteFile(m_sources.suiteDir + "/QVANEM32.EXE", "monitor");
    WriteFile(m_sources.suiteDir + "/Help/TIMELOOM.HLP", "help");
    WriteFile(m_sources.systemDir + "/USER32.DLL", "user");
    std::string output;
    ASSERT_TRUE(Install(output)) << output;
    // Read by the short path here and by the long one below: both must lead to the folder that the
    // manifest names.
    EXPECT_EQ(ReadHostFile("C:\\PROGRA~1\\MENDWELL\\QVINIT32.EXE"), "first run");
    EXPECT_EQ(ReadHostFile("C:\\Program Files\\Mendwell\\Help\\TIMELOOM.HLP"), "help");
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\SYSTEM\\USER32.DLL"), "user");
    // The start-up entries hold the short path, which has no spaces, although the manifest names
    // the folder by its long name.
    EXPECT_EQ(StartValue("RunOnce", "Mendwell97Timeloom"), "C:\\PROGRA~1\\MENDWELL\\QVINIT32.EXE");
    EXPECT_EQ(StartValue("Run", "Qvanem32"), "C:\\PROGRA~1\\MENDWELL\\QVANEM32.EXE");

    // Installing again replaces the files, also one whose name differs in case.
    fs::rename(HostPath("C:\\WINDOWS\\SYSTEM\\USER32.DLL"), HostPath("C:\\WINDOWS\\SYSTEM") + "/user32.dll");
    WriteFile(m_sources.suiteDir + "/QVINIT32.EXE", "newer");
    WriteFile(m_sources.systemDir + "/USER32.DLL", "newer user");
    ASSERT_TRUE(Install(output)) << output;
    EXPECT_EQ(ReadHostFile("C:\\PROGRA~1\\MENDWELL\\QVINIT32.EXE"), "newer");
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\SYSTEM\\USER32.DLL"), "newer user");
    // On a host that tells case apart, a careless copy would leave USER32.DLL beside user32.dll.
    // The new text must be in the old file, with no second one next to it.
    EXPECT_FALSE(fs::exists(HostPath("C:\\WINDOWS\\SYSTEM") + "/USER32.DLL"));
}

// The suite folder holds one DLL and none of the start programs. The copy must still succeed and
// the registering steps must pass without writing a value.
TEST_F(InstallationTest, ProgramsTheSuiteDoesNotCarryAreNotRegistered) {
    WriteFile(m_sources.suiteDir + "/PGDECK32.DLL", "tabs");
    std::string output;
    ASSERT_TRUE(Install(output)) << output;
    EXPECT_EQ(ReadHostFile("C:\\PROGRA~1\\MENDWELL\\PGDECK32.DLL"), "tabs");
    EXPECT_EQ(StartValue("RunOnce", "Mendwell97Timeloom"), "");
    EXPECT_EQ(StartValue("Run", "Qvanem32"), "");
}

TEST_F(InstallationTest, AMissingBuildIsAClearError) {
    // This folder is never created, so the copy step finds no directory and reports that instead
    // of installing nothing in silence.
    m_sources.suiteDir = Root() + "/built/none";
    std::string output;
    EXPECT_FALSE(Install(output));
    EXPECT_NE(output.find("build the suite first"), std::string::npos) << output;
}

TEST_F(InstallationTest, AManifestLineAddsAProgramsMenuEntryForAProgramTheBuildCarries) {
    WriteFile(m_sources.suiteDir + "/FINDLARK.EXE", "search");
    std::string output;
    // The third line names a program that was not written above; the installation must succeed all
    // the same and leave out only that entry.
    ASSERT_TRUE(Install(output,
                        "copy suite C:\\Program Files\\Mendwell\n"
                        "menu FINDLARK.EXE Mendwell\\Web Findlark\n"
                        "menu NOTBUILT.EXE Mendwell\\Not Built\n"))
        << output;
    char target[MAX_PATH] = {};
    // The shortcut is read as an INI file: its target is the Target key of the Shortcut section.
    GetPrivateProfileStringA("Shortcut", "Target", "", target, sizeof target,
                             "C:\\WINDOWS\\Start Menu\\Programs\\Mendwell\\Web Findlark.LNK");
    EXPECT_STREQ(target, "C:\\PROGRA~1\\MENDWELL\\FINDLARK.EXE");
    EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\Start Menu\\Programs\\Mendwell\\Not Built.LNK"));
}

TEST_F(InstallationTest, AManifestLineThatIsNoStepFailsBeforeAnythingIsInstalled) {
    WriteFile(m_sources.suiteDir + "/QVINIT32.EXE", "first run");
    // Each manifest breaks a different rule: an unknown kind, a copy source that is neither suite
    // nor system, and a line without its third part. The first one has a valid copy line ahead of
    // the bad line, so it would leave the folder behind if steps ran while the text was still
    // being read.
    for (const char* manifest : {"copy suite C:\\Program Files\\Mendwell\nstart QVINIT32.EXE\n",
                                 "copy built C:\\Program Files\\Mendwell\n", "run Qvanem32\n"}) {
        std::string output;
        EXPECT_FALSE(Install(output, manifest)) << manifest;
        EXPECT_NE(output.find("is not a step"), std::string::npos) << output;
    }
    // Looked at once after all three attempts, since none of them may create the folder.
    EXPECT_FALSE(HostFileExists("C:\\Program Files\\Mendwell"));
}

// Goes through the install command instead of calling InstallSuite, so the files come from the
// real build and m_sources plays no part.
TEST_F(InstallationTest, TheCommandInstallsTheBuildTree) {
    HostCommandResult install = RunW95({"install", Root()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    EXPECT_TRUE(HostFileExists("C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL"));
    EXPECT_TRUE(HostFileExists("C:\\Program Files\\Mendwell"));
    EXPECT_NE(install.out.find("into C:\\Program Files\\Mendwell"), std::string::npos) << install.out;
}

}  // namespace
}  // namespace w95::installer
