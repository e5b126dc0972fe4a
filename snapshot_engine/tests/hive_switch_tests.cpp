// What a restore cut short leaves of its switch of the hives, and how the next start ends
// it: a recorded switch is finished, a staging without a record is thrown away.
#include <string>

#include "hive_switch.h"
#include "registry_test.h"

namespace qvcomp_test {
namespace {

constexpr const char* kSystem = "C:\\WINDOWS\\System.dat";
constexpr const char* kUser = "C:\\WINDOWS\\User.Dat";
constexpr const char* kStagedSystem = "C:\\WINDOWS\\QVSYSTEM.NEW";
constexpr const char* kStagedUser = "C:\\WINDOWS\\QVUSER.NEW";
constexpr const char* kSwitchRecord = "C:\\WINDOWS\\QVHIVES.SWP";
constexpr const char* kSource = "C:\\QVDATA\\00000001.QVS\\00000007.QVB";

class HiveSwitchTest : public RegistryTest {};

TEST_F(HiveSwitchTest, ASwitchCutShortIsFinishedAndAStagingCutShortThrownAway) {
    const std::string system = ReadHostFile(kSystem), user = ReadHostFile(kUser);
    struct Case {
        const char* name;
        bool bRecord;
        const char* systemStaged;  // null: not staged
        const char* userStaged;
        std::string systemAfter;
        std::string userAfter;
        bool bSwitched;
    } cases[] = {
        {"recorded, neither put in place yet", true, "system of then", "user of then", "system of then", "user of then",
         true},
        {"recorded, System.dat in place already", true, nullptr, "user of then", system, "user of then", true},
        {"staged, not recorded", false, "system of then", "user of then", system, user, false},
        {"System.dat staged alone", false, "system of then", nullptr, system, user, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hive put in place is read-only, as Windows keeps it.
        for (const char* hive : {kSystem, kUser}) SetFileAttributesA(hive, FILE_ATTRIBUTE_NORMAL);
        WriteHostFile(kSystem, system);
        WriteHostFile(kUser, user);
        if (c.bRecord) WriteHostFile(kSwitchRecord, kSource);
        if (c.systemStaged) WriteHostFile(kStagedSystem, c.systemStaged);
        if (c.userStaged) WriteHostFile(kStagedUser, c.userStaged);

        FinishHiveSwitch();
        EXPECT_EQ(ReadHostFile(kSystem), c.systemAfter);
        EXPECT_EQ(ReadHostFile(kUser), c.userAfter);
        EXPECT_FALSE(HostFileExists(kStagedSystem));
        EXPECT_FALSE(HostFileExists(kStagedUser));
        EXPECT_EQ(WasHiveSwitchFrom(kSource), c.bSwitched);
        EXPECT_FALSE(WasHiveSwitchFrom("C:\\QVDATA\\00000009.QVS\\00000007.QVB"));

        // A new restore begins: nothing of this one answers for it.
        CRegistryComponent::EndEarlierHiveSwitch();
        EXPECT_FALSE(WasHiveSwitchFrom(kSource));
        EXPECT_FALSE(HostFileExists(kSwitchRecord));
    }
}

}  // namespace
}  // namespace qvcomp_test
