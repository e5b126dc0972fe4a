// What a consolidation leaves of a log the monitor wrote: the whole file is compared.
#include <functional>
#include <ostream>

#include "hivler_test.h"

using w95::ChangeLogWriter;
using w95::RegData;

namespace {

// One log and what must be left of it. writeLog makes the records, numbered from 1 in call order;
// expectedLog uses plain "\n" line ends, which IniText converts. The name becomes part of the
// test's name, so it must be unique and free of spaces and punctuation.
struct ConsolidationCase {
    const char* name;
    std::function<void(ChangeLogWriter&)> writeLog;
    const char* expectedLog;
};

// Lets GoogleTest print a case by its name in failure messages.
void PrintTo(const ConsolidationCase& consolidationCase, std::ostream* os) {
    *os << consolidationCase.name;
}

class ConsolidationTest : public HivlerTest, public ::testing::WithParamInterface<ConsolidationCase> {};

const ConsolidationCase kCases[] = {
    {"KeyCreatedAndDeletedTakesItsSubKeysButNotSiblingsThatStartAlike",
     [](ChangeLogWriter& log) {
         // Marks the group of Soft as created, which is what lets DK 6 below cancel it.
         log.CreateKey("HKEY_CURRENT_USER\\Soft");
         log.CreateValue("HKEY_CURRENT_USER\\Soft", "V", RegData::String("1"));
         log.CreateKey("HKEY_CURRENT_USER\\Soft\\Sub");
         // "Software" begins like "Soft", but no backslash follows, so CV 4 survives.
         log.CreateValue("HKEY_CURRENT_USER\\Software", "W", RegData::String("2"));  // a sibling
         log.CreateValue("HKEY_CURRENT_USER\\Other", "X", RegData::String("3"));
         // The other spelling finds the same group. CK 1, CV 2 and DK 6 go with it, and CK 3 goes
         // with the sub-key's group.
         log.DeleteKey("hkey_current_user\\SOFT");
         // After the deletion the same paths start new groups, without the created mark.
         log.CreateValue("HKEY_CURRENT_USER\\Soft\\Sub", "Y", RegData::String("4"));
         // DK 8 makes the group of Soft anew and finds no created mark, so it stays and leaves CV
         // 7 of the sub-key alone. Four groups remain, with one record each.
         log.DeleteKey("HKEY_CURRENT_USER\\Soft");
     },
     R"([CV 4]
P=HKEY_CURRENT_USER\Software
VN=W
NDT=1
NDL=2
ND=2
[CV 5]
P=HKEY_CURRENT_USER\Other
VN=X
NDT=1
NDL=2
ND=3
[CV 7]
P=HKEY_CURRENT_USER\Soft\Sub
VN=Y
NDT=1
NDL=2
ND=4
[DK 8]
P=HKEY_CURRENT_USER\Soft
[RM]
MaxPathLen=27
LogCount=8
MaxValueLen=2
[RPC]
Count=4
SecCount=1
[RP]
HKEY_CURRENT_USER\Software=X
HKEY_CURRENT_USER\Other=X
HKEY_CURRENT_USER\Soft\Sub=X
HKEY_CURRENT_USER\Soft=X
[HKEY_CURRENT_USER\Software]
CV 4=X
[HKEY_CURRENT_USER\Other]
CV 5=X
[HKEY_CURRENT_USER\Soft\Sub]
CV 7=X
[HKEY_CURRENT_USER\Soft]
DK 8=X
)"},
    {"KeyDeletedWithoutBeingCreatedStaysAndSpellingsOfOnePathShareAGroup",
     [](ChangeLogWriter& log) {
         // No CK record came before, so the key existed before the log and its deletion is kept.
         log.DeleteKey("HKEY_LOCAL_MACHINE\\Old");
         // Joins the group of DK 1: one path and two members. The index uses the spelling of the
         // first record, while the record keeps its own.
         log.CreateValue("hkey_local_machine\\old", "V", RegData::String("1"));
     },
     R"([DK 1]
P=HKEY_LOCAL_MACHINE\Old
[CV 2]
P=hkey_local_machine\old
VN=V
NDT=1
NDL=2
ND=1
[RM]
MaxPathLen=23
LogCount=2
MaxValueLen=2
[RPC]
Count=1
SecCount=2
[RP]
HKEY_LOCAL_MACHINE\Old=X
[HKEY_LOCAL_MACHINE\Old]
DK 1=X
CV 2=X
)"},
    {"ValueCreatedChangedAndDeletedLeavesOnlyThePathInTheIndex",
     [](ChangeLogWriter& log) {
         // DV 4 finds CV 1 in the created values and removes both, then MV 2 and MV 3 from the
         // value's list. The group stays without members: Count is 1, SecCount 0, and the key gets
         // no section.
         log.CreateValue("HKEY_CURRENT_USER\\A", "V", RegData::String("1"));
         log.ModifyValue("HKEY_CURRENT_USER\\A", "V", RegData::String("1"), RegData::String("22"));
         log.ModifyValue("HKEY_CURRENT_USER\\A", "V", RegData::String("22"), RegData::String("333"));
         log.DeleteValue("HKEY_CURRENT_USER\\A", "V", RegData::String("333"));
     },
     R"([RM]
MaxPathLen=20
LogCount=4
MaxValueLen=4
[RPC]
Count=1
SecCount=0
[RP]
HKEY_CURRENT_USER\A=X
)"},
    {"DeletionPairsWithTheLatestCreationOnly",
     [](ChangeLogWriter& log) {
         log.CreateValue("HKEY_CURRENT_USER\\A", "V", RegData::String("1"));
         // Replaces CV 1 as the creation on note, so DV 3 removes CV 2 and itself, and CV 1 is
         // left.
         log.CreateValue("HKEY_CURRENT_USER\\A", "V", RegData::String("2"));
         log.DeleteValue("HKEY_CURRENT_USER\\A", "V", RegData::String("2"));
     },
     R"([CV 1]
P=HKEY_CURRENT_USER\A
VN=V
NDT=1
NDL=2
ND=1
[RM]
MaxPathLen=20
LogCount=3
MaxValueLen=2
[RPC]
Count=1
SecCount=1
[RP]
HKEY_CURRENT_USER\A=X
[HKEY_CURRENT_USER\A]
CV 1=X
)"},
    {"DeletionBeforeCreationKeepsBothAndTheirDataUntouched",
     [](ChangeLogWriter& log) {
         // Nothing has been created yet when DV 1 is handled, so it stays; CV 2 then has no later
         // deletion to cancel it. The unnamed value is logged as "@", so its name does not read as
         // missing.
         log.DeleteValue("HKEY_CURRENT_USER\\A", "", RegData::Dword(1));
         log.CreateValue("HKEY_CURRENT_USER\\A", "", RegData::Dword(2));
     },
     R"([DV 1]
P=HKEY_CURRENT_USER\A
VN=@
CDT=4
CDL=4
CD=0100000001
[CV 2]
P=HKEY_CURRENT_USER\A
VN=@
NDT=4
NDL=4
ND=0200000002
[RM]
MaxPathLen=20
LogCount=2
MaxValueLen=4
[RPC]
Count=1
SecCount=2
[RP]
HKEY_CURRENT_USER\A=X
[HKEY_CURRENT_USER\A]
DV 1=X
CV 2=X
)"},
    {"ChangesOfAValueThatExistedBeforeTheLogStayWithItsDeletion",
     [](ChangeLogWriter& log) {
         // Without a CV record the deletion returns before it looks at the modifications, so MV 1
         // and DV 2 both stay.
         log.ModifyValue("HKEY_CURRENT_USER\\A", "V", RegData::String("1"), RegData::String("22"));
         log.DeleteValue("HKEY_CURRENT_USER\\A", "V", RegData::String("22"));
     },
     R"([MV 1]
P=HKEY_CURRENT_USER\A
VN=V
CDT=1
CDL=2
CD=1
NDT=1
NDL=3
ND=22
[DV 2]
P=HKEY_CURRENT_USER\A
VN=V
CDT=1
CDL=3
CD=22
[RM]
MaxPathLen=20
LogCount=2
MaxValueLen=3
[RPC]
Count=1
SecCount=2
[RP]
HKEY_CURRENT_USER\A=X
[HKEY_CURRENT_USER\A]
MV 1=X
DV 2=X
)"},
};

}  // namespace

// Compares the whole file, so a record deleted by mistake, a stale section or a wrong order fails
// as surely as a wrong count.
TEST_P(ConsolidationTest, LeavesTheLogAsExpected) {
    {
        // The inner block ends the writer's life before the log is consolidated.
        ChangeLogWriter log(kLog);
        GetParam().writeLog(log);
        log.Stop();
    }
    EXPECT_EQ(ParseRegistryOutPut(kLog), HIVLER_SUCCESS);
    EXPECT_EQ(LogText(), IniText(GetParam().expectedLog));
}

INSTANTIATE_TEST_SUITE_P(Logs, ConsolidationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first call leaves CK 1, CV 2 and CV 3 with their index. In the second, the old index
// sections are deleted because they have no key path, and the groups are built again from the
// records.
TEST_F(HivlerTest, ASecondCallReplacesTheIndexOfTheFirst) {
    {
        ChangeLogWriter log(kLog);
        log.CreateKey("HKEY_CURRENT_USER\\A");
        log.CreateValue("HKEY_CURRENT_USER\\A", "V", RegData::String("1"));
        log.CreateValue("HKEY_CURRENT_USER\\B", "W", RegData::String("2"));
        log.Stop();
    }
    ASSERT_EQ(ParseRegistryOutPut(kLog), HIVLER_SUCCESS);
    {
        // The monitor goes on numbering after the consolidated records.
        ChangeLogWriter log(kLog);
        // Becomes DV 4 and cancels CV 2 from before the first call.
        log.DeleteValue("HKEY_CURRENT_USER\\A", "V", RegData::String("1"));
        // DK 5 finds the created mark that CK 1 has set again, so group A disappears and just B
        // with CV 3 is indexed.
        log.DeleteKey("HKEY_CURRENT_USER\\A");
        log.Stop();
    }
    EXPECT_EQ(ParseRegistryOutPut(kLog), HIVLER_SUCCESS);
    EXPECT_EQ(LogText(), IniText(R"([CV 3]
P=HKEY_CURRENT_USER\B
VN=W
NDT=1
NDL=2
ND=2
[RM]
MaxPathLen=20
LogCount=5
MaxValueLen=2
[RPC]
Count=1
SecCount=1
[RP]
HKEY_CURRENT_USER\B=X
[HKEY_CURRENT_USER\B]
CV 3=X
)"));
}

TEST_F(HivlerTest, RecordsWithoutKeyPathAreDeletedAndNothingIsIndexed) {
    // Neither CK 1 nor Other has a P entry. Both are deleted without touching the status, which
    // stays at its initial 2, so no index is written; RM survives because it is not walked as a
    // record.
    WriteHostFile(kLog, IniText(R"([RM]
MaxPathLen=10
LogCount=2
MaxValueLen=0
[CK 1]
VN=x
[Other]
Key=Value
)"));
    EXPECT_EQ(ParseRegistryOutPut(kLog), HIVLER_NOT_GROUPED);
    EXPECT_EQ(LogText(), IniText(R"([RM]
MaxPathLen=10
LogCount=2
MaxValueLen=0
)"));
}

TEST_F(HivlerTest, ALastValueRecordWithoutNameStopsTheIndexButNotTheDeletions) {
    {
        ChangeLogWriter log(kLog);
        // CV 1 and DV 2 cancel each other as usual; these deletions are already in the file when
        // the later record fails.
        log.CreateValue("HKEY_CURRENT_USER\\A", "V", RegData::String("1"));
        log.DeleteValue("HKEY_CURRENT_USER\\A", "V", RegData::String("1"));
        log.Stop();
    }
    // Has a key path but no VN, so it ends the walk with status 3. It is added behind RM, yet is
    // expected ahead of it, because the walk moves RM to the end.
    WritePrivateProfileStringA("CV 3", "P", "HKEY_CURRENT_USER\\A", kLog);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, kLog);
    EXPECT_EQ(ParseRegistryOutPut(kLog), HIVLER_MISSING_ENTRY);
    EXPECT_EQ(LogText(), IniText(R"([CV 3]
P=HKEY_CURRENT_USER\A
[RM]
MaxPathLen=20
LogCount=2
MaxValueLen=2
)"));
}

TEST_F(HivlerTest, AHeaderLongerThanItsSaveBufferIsWrittenBackShortened) {
    std::string note(120, 'n');
    WriteHostFile(kLog, IniText("[RM]\nMaxPathLen=20\nNote=" + note + "\n[CK 1]\nP=HKEY_CURRENT_USER\\A\n"));
    EXPECT_EQ(ParseRegistryOutPut(kLog), HIVLER_SUCCESS);
    // 100 characters less the two terminators: "MaxPathLen=20", its NUL, and 84 of "Note=...".
    EXPECT_EQ(LogText(), IniText("[CK 1]\nP=HKEY_CURRENT_USER\\A\n[RM]\nMaxPathLen=20\nNote=" + note.substr(0, 79) +
                                 "\n[RPC]\nCount=1\nSecCount=1\n[RP]\nHKEY_CURRENT_USER\\A=X\n"
                                 "[HKEY_CURRENT_USER\\A]\nCK 1=X\n"));
}
