// The default set: which objects, in which order, with which IDs, paths, types and
// descriptions, on machines with and without the optional files.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "MwCore32.h"
#include "testing/host_command.h"
#include "track_test.h"

namespace fs = std::filesystem;

namespace trail32_test {
namespace {

// Shared fixture of the tests that run the manager inside the test process; the machine, the data
// directory and the control file come from TrackTest::SetUp.
class DefaultSetTest : public TrackTest {
protected:
    // Builds the default set in this process, where TRAIL32.DLL lies outside the machine
    // and so has no suite database beside it: no network files.
    std::vector<tagTRACKINFO> BuildHere() {
        // The records are read back through a second track file object while this manager is still
        // alive, so the result is what was written, not the manager's list.
        CTrackObjectManager manager(kDataDir);
        // Creating the file anew empties it, so a test can build several times and each result
        // holds one set only.
        EXPECT_TRUE(manager.CreateFileA());
        EXPECT_EQ(manager.CreateTrackRecords(), 1);
        return TrackRecords();
    }
};

// Compares by position, because the set is not in ID order: it runs 3, 8, 1, 5, 6, 7, and IDs 2
// and 4 do not occur.
TEST_F(DefaultSetTest, EveryBuiltInObjectOfAPlainMachineComesInItsOrder) {
    struct Expected {
        DWORD id;
        const char* path;
        WORD type;
        const char* description;
    };
    const Expected expected[] = {
        {3, "C:\\CONFIG.SYS", TRACK_TYPE_TEXT, "DOS Configuration Startup File"},
        {8, "C:\\MSDOS.SYS", TRACK_TYPE_TEXT, "MS-DOS 7 System File"},
        {1, "C:\\AUTOEXEC.BAT", TRACK_TYPE_TEXT, "DOS Startup File"},
        {5, "C:\\WINDOWS\\WIN.INI", TRACK_TYPE_INI, "Windows Initialization File"},
        {6, "C:\\WINDOWS\\SYSTEM.INI", TRACK_TYPE_INI, "Windows System Info File"},
        {7, "C:\\WINDOWS\\Windows Registry", TRACK_TYPE_REGISTRY, "Windows Registry"},
    };
    std::vector<tagTRACKINFO> records = BuildHere();
    // Must stop the test on a mismatch: the loop below runs to the number of records and would
    // read past the end of expected.
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < records.size(); ++i) {
        // The braces make a copy, so the assertion, which takes its arguments by reference, does
        // not bind to the record's own field.
        EXPECT_EQ(DWORD{records[i].dwObjectID}, expected[i].id) << i;
        EXPECT_STREQ(records[i].szFileName, expected[i].path) << i;
        EXPECT_EQ(WORD{records[i].wObjectType}, expected[i].type) << i;
        EXPECT_STREQ(records[i].szFileDescription, expected[i].description) << i;
        EXPECT_EQ(WORD{records[i].wNotify}, 0) << i;
    }
}

// A left-out object leaves a gap: the others keep their fixed IDs and relative order, as when 1
// drops out of 3, 8, 1, 5, 6, 7.
TEST_F(DefaultSetTest, MissingFilesAndTheRegistrySettingLeaveTheirObjectsOut) {
    struct Case {
        const char* what;
        std::vector<const char*> removed;
        bool trackRegistry;
        std::vector<DWORD> ids;
    };
    const Case cases[] = {
        {"without AUTOEXEC.BAT", {"C:\\AUTOEXEC.BAT"}, true, {3, 8, 5, 6, 7}},
        {"without AUTOEXEC.BAT, registry not tracked", {"C:\\AUTOEXEC.BAT"}, false, {3, 8, 5, 6}},
        {"without CONFIG.SYS and MSDOS.SYS", {"C:\\CONFIG.SYS", "C:\\MSDOS.SYS"}, true, {1, 5, 6, 7}},
        {"without SYSTEM.INI", {"C:\\WINDOWS\\SYSTEM.INI"}, true, {3, 8, 1, 5, 7}},
    };
    for (const Case& c : cases) {
        for (const char* file : c.removed) ASSERT_TRUE(DeleteFileA(file)) << file;
        WritePrivateProfileStringA(MW_TRACKING_SECTION, MW_TRACK_REGISTRY_KEY, c.trackRegistry ? "1" : "0",
                                   MW_SUITE_SETTINGS_NAME);
        // With three null arguments the call flushes Windows' cached copy of the settings file, so
        // the build that follows reads the value just written.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, MW_SUITE_SETTINGS_NAME);
        EXPECT_EQ(IDsOf(BuildHere()), c.ids) << c.what;
        // Puts the files back for the next case. Their text is no longer the original, which is
        // harmless here because only IDs are compared.
        for (const char* file : c.removed) WriteHostFile(file, "restored\r\n");
    }
}

// The suite installed in C:\Program Files\Mendwell with its database; the default set is
// built there by TRAILSET.EXE, as the installation builds it.
class InstalledDefaultSetTest : public TrackTest {
protected:
    // Places the DLLs beside the program, where Windows looks for them first, so TRAIL32.DLL has
    // the directory of Mendwell.DB1 as its own. Without AUTOEXEC.BAT five built-ins remain.
    void SetUp() override {
        TrackTest::SetUp();
        const std::string program = HostPath("C:\\Program Files") + "/Mendwell";
        fs::create_directories(program);
        fs::copy_file(DEFAULT_SET_PROGRAM, program + "/TRAILSET.EXE");
        for (const char* file : {"TRAIL32.DLL", "MWCORE32.DLL", "DATBOX32.DLL"})
            fs::copy_file(fs::path(BuildDir()) / "suite" / file, program + "/" + file);
        ASSERT_TRUE(DeleteFileA("C:\\AUTOEXEC.BAT"));
    }

    // Runs the program to its end on this test's machine; exit code 0 means that the track file
    // was created and CreateTrackRecords answered non-zero.
    int RunDefaultSetProgram() {
        return w95::RunW95({"run", Root(), "C:\\Program Files\\Mendwell\\TRAILSET.EXE", kDataDir}).exitCode;
    }
};

// Four names are listed but three files exist. NOWHERE.CFG gets no record and uses up no ID, so
// the found files take 9, 10 and 11 without a gap, in the order of the section.
TEST_F(InstalledDefaultSetTest, NetworkFilesOfTheDatabaseFollowTheBuiltInsWithNewIDs) {
    WriteHostFile("C:\\Program Files\\Mendwell\\Mendwell.DB1",
                  "[Track Network]\r\nNET.CFG\r\nNOWHERE.CFG\r\nSTARTNET.BAT\r\nELSEWHERE.INI\r\n");
    WriteHostFile("C:\\NWCLIENT\\NET.CFG", "Link Driver NE2000\r\n");
    WriteHostFile("C:\\NWCLIENT\\STARTNET.BAT", "@ECHO OFF\r\nC:\\NWCLIENT\\LSL\r\n");
    WriteHostFile("C:\\WINDOWS\\ELSEWHERE.INI", "[Network]\r\nlogon=1\r\n");
    ASSERT_EQ(RunDefaultSetProgram(), 0);

    std::vector<tagTRACKINFO> records = TrackRecords();
    EXPECT_EQ(IDsOf(records), (std::vector<DWORD>{3, 8, 5, 6, 7, 9, 10, 11}));
    ASSERT_EQ(records.size(), 8u);
    struct Expected {
        const char* path;
        WORD type;
    };
    const Expected network[] = {
        {"C:\\NWCLIENT\\NET.CFG", TRACK_TYPE_TEXT},
        {"C:\\NWCLIENT\\STARTNET.BAT", TRACK_TYPE_TEXT},
        {"C:\\WINDOWS\\ELSEWHERE.INI", TRACK_TYPE_INI},  // found by name outside NWCLIENT
    };
    for (size_t i = 0; i < std::size(network); ++i) {
        // The five built-ins occupy records 0 to 4, so network[2], ELSEWHERE.INI, is compared with
        // record 7.
        const tagTRACKINFO& record = records[5 + i];
        EXPECT_EQ(lstrcmpiA(record.szFileName, network[i].path), 0) << record.szFileName;
        EXPECT_EQ(WORD{record.wObjectType}, network[i].type) << network[i].path;
        EXPECT_STREQ(record.szFileDescription, "Network File") << network[i].path;
        EXPECT_EQ(WORD{record.wNotify}, 0) << network[i].path;
    }
}

// The section names NET.CFG, but this test writes no such file; an entry without a file is no
// failure, so the program still exits with 0.
TEST_F(InstalledDefaultSetTest, WithoutNetworkFilesOnlyTheBuiltInsAreTracked) {
    WriteHostFile("C:\\Program Files\\Mendwell\\Mendwell.DB1", "[Track Network]\r\nNET.CFG\r\n");
    ASSERT_EQ(RunDefaultSetProgram(), 0);
    EXPECT_EQ(IDsOf(TrackRecords()), (std::vector<DWORD>{3, 8, 5, 6, 7}));
}

}  // namespace
}  // namespace trail32_test
