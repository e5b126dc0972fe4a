// HELPLAUNCH.EXE in a machine: the command line that reaches the help program.
#include "launcher_machine.h"

namespace helplaunch_test {
namespace {

// One launch on a fresh set of files and registry values. A path left out is a value that is not
// set, rather than an empty one, which is how the launcher's default CD path is reached.
struct LaunchCase {
    std::string name;
    std::vector<std::string> helpFiles;  // the help files the machine holds
    std::optional<std::string> installPath, cdPath;
    std::vector<std::string> args;
    std::optional<std::string> command;  // what reaches WINHELP.EXE, if it is started
};

// GoogleTest finds this through the argument's namespace and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

// The first and third words make the file name KP_DISK32.HLP; the second is the context number.
const std::vector<std::string> kDisk = {"KP_DISK", "1234", "32"};
const std::string kNextToProgram = kProgramDir + "\\Advisor\\KP_DISK32.HLP";
// The command when the search fails: WinMain falls back to the program's own folder, without
// Advisor.
const std::string kBesideProgram = "-n1234 " + kProgramDir + "\\KP_DISK32.HLP";

// Runs the same steps on either machine. The base depends on the template parameter, so its
// members are reached through this->.
template <class Machine>
class LaunchTest : public Machine, public ::testing::WithParamInterface<LaunchCase> {
protected:
    void Launch() {
        const LaunchCase& c = this->GetParam();
        // The search looks at names and attributes only, so a few bytes are enough.
        for (const std::string& file : c.helpFiles) this->WriteHostFile(file, "?_\x03");
        if (c.installPath) this->SetInstalled("Mendwell Install Path", *c.installPath);
        if (c.cdPath) this->SetInstalled("Mendwell CD Program Path", *c.cdPath);
        // The expected command is optional, so one comparison covers both the exact text and the
        // case where nothing starts.
        EXPECT_EQ(this->HelpCommandFor(c.args), c.command);
    }
};

using HardDiskLaunchTest = LaunchTest<LauncherMachine>;
using CdRomLaunchTest = LaunchTest<CdRomLauncherMachine>;

TEST_P(HardDiskLaunchTest, StartsTheHelpProgramOnTheFileFound) {
    Launch();
}

TEST_P(CdRomLaunchTest, StartsTheHelpProgramOnTheFileFound) {
    Launch();
}

// Which command lines name a topic. In the id form the third word goes in front of the name and
// the number loses its zeros: DSK_HELP, IDH_00042, XY gives XYDSK_HELP.HLP and -n42. The command
// keeps the launcher's spelling even when the disk has lower case. The two incomplete kp lines
// have their file in place, so it is the missing words that stop them.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, HardDiskLaunchTest,
    ::testing::Values(
        LaunchCase{"kp form", {kNextToProgram}, {}, {}, kDisk, "-n1234 " + kNextToProgram},
        LaunchCase{"id form",
                   {kProgramDir + "\\Advisor\\XYDSK_HELP.HLP"},
                   {},
                   {},
                   {"DSK_HELP", "IDH_00042", "XY"},
                   "-n42 " + kProgramDir + "\\Advisor\\XYDSK_HELP.HLP"},
        LaunchCase{"names match without case",
                   {kProgramDir + "\\advisor\\kp_disk32.hlp"},
                   {},
                   {},
                   kDisk,
                   "-n1234 " + kNextToProgram},
        LaunchCase{"kp form without its third word", {kNextToProgram}, {}, {}, {"KP_DISK", "1234"}, std::nullopt},
        LaunchCase{"kp form alone", {kNextToProgram}, {}, {}, {"KP_DISK"}, std::nullopt},
        LaunchCase{"id form without a third word", {}, {}, {}, {"DSK_HELP", "IDH_42"}, std::nullopt},
        LaunchCase{"id form too short", {}, {}, {}, {"DSK_HELP", "ID"}, std::nullopt},
        LaunchCase{"no underscore", {}, {}, {}, {"DSKHELP", "IDH42", "XY"}, std::nullopt},
        LaunchCase{"no command line", {}, {}, {}, {}, std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    SearchPlaces, HardDiskLaunchTest,
    ::testing::Values(
        LaunchCase{"under the install path",
                   {"C:\\Suite\\Advisor\\KP_DISK32.HLP"},
                   "C:\\Suite\\",
                   {},
                   kDisk,
                   "-n1234 C:\\Suite\\Advisor\\KP_DISK32.HLP"},
        LaunchCase{"under an install path without its backslash",
                   {"C:\\Suite\\Advisor\\KP_DISK32.HLP"},
                   "C:\\Suite",
                   {},
                   kDisk,
                   "-n1234 C:\\Suite\\Advisor\\KP_DISK32.HLP"},
        LaunchCase{"next to the program before the install path",
                   {kNextToProgram, "C:\\Suite\\Advisor\\KP_DISK32.HLP"},
                   "C:\\Suite\\",
                   {},
                   kDisk,
                   "-n1234 " + kNextToProgram},
        LaunchCase{"an install path without a drive is skipped",
                   {"C:\\Suite\\Advisor\\KP_DISK32.HLP"},
                   "\\Suite\\",
                   {},
                   kDisk,
                   kBesideProgram},
        LaunchCase{"a relative install path is skipped",
                   {"C:\\Suite\\Advisor\\KP_DISK32.HLP"},
                   "C:Suite\\",
                   {},
                   kDisk,
                   kBesideProgram},
        LaunchCase{"found nowhere", {}, "C:\\Suite\\", {}, kDisk, kBesideProgram},
        // A folder of that name is no help file.
        LaunchCase{"a folder named like the file", {kNextToProgram + "\\INSIDE.TXT"}, {}, {}, kDisk, kBesideProgram}));

INSTANTIATE_TEST_SUITE_P(
    SearchPlaces, CdRomLaunchTest,
    ::testing::Values(
        LaunchCase{"under the cd path",
                   {"D:\\MW\\Advisor\\KP_DISK32.HLP"},
                   {},
                   "\\MW\\",
                   kDisk,
                   "-n1234 D:\\MW\\Advisor\\KP_DISK32.HLP"},
        LaunchCase{"under the cd path without its backslashes",
                   {"D:\\MW\\Advisor\\KP_DISK32.HLP"},
                   {},
                   "MW",
                   kDisk,
                   "-n1234 D:\\MW\\Advisor\\KP_DISK32.HLP"},
        LaunchCase{"without a cd path value",
                   {"D:\\Mendwell\\Advisor\\KP_DISK32.HLP"},
                   {},
                   {},
                   kDisk,
                   "-n1234 D:\\.\\Mendwell\\Advisor\\KP_DISK32.HLP"},
        LaunchCase{"the install path before the cd",
                   {"C:\\Suite\\Advisor\\KP_DISK32.HLP", "D:\\MW\\Advisor\\KP_DISK32.HLP"},
                   "C:\\Suite\\",
                   "\\MW\\",
                   kDisk,
                   "-n1234 C:\\Suite\\Advisor\\KP_DISK32.HLP"},
        LaunchCase{"the cd after an install path without a drive",
                   {"D:\\MW\\Advisor\\KP_DISK32.HLP"},
                   "\\MW\\",
                   "\\MW\\",
                   kDisk,
                   "-n1234 D:\\MW\\Advisor\\KP_DISK32.HLP"},
        LaunchCase{
            "only cd-rom drives are searched", {"C:\\MW\\Advisor\\KP_DISK32.HLP"}, {}, "\\MW\\", kDisk, kBesideProgram},
        LaunchCase{"a cd without the file", {}, {}, "\\MW\\", kDisk, kBesideProgram}));

}  // namespace
}  // namespace helplaunch_test
