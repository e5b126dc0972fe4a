// Construction, fields and their widths, copies, the factory, the dump and admin mode.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <win32/win32.h>

#include "component_factory.h"
#include "component_test.h"
#include "testing/ui_session.h"

namespace qvcomp_test {
namespace {

class ComponentFieldsTest : public ComponentTest {};

TEST_F(ComponentFieldsTest, NewComponentIsEmptyApartFromItsDirectoryFlagAndFileType) {
    CTextComponent text(kDataDir, 1);
    CBinaryComponent binary(kDataDir, 0);
    TestableComponent ini;
    char buffer[COMP_FILE_NAME_CHARS];
    text.GetFileName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(text.GetObjectID(), 0u);
    EXPECT_EQ(text.GetErrorCode(), 0u);
    EXPECT_EQ(text.GetFileExist(), 0);
    EXPECT_EQ(text.GetReservedData(), 0u);
    EXPECT_EQ(text.GetStartOfGroup(), 1);
    EXPECT_EQ(binary.GetStartOfGroup(), 0);
    // The file type is a protected member without a public getter in use here, so it is read
    // through TestableComponent.
    EXPECT_EQ(ini.FileType(), static_cast<UINT>(COMP_FILE_TEXT));
    // The casts give both list elements one type. Without them the loop couldn't deduce an
    // initializer list from two different pointer types.
    for (CSnapshotComponent* component :
         {static_cast<CSnapshotComponent*>(&text), static_cast<CSnapshotComponent*>(&binary)}) {
        EXPECT_EQ(component->TypeOfObject(), COMP_RESTORES_ITSELF);
        EXPECT_EQ(component->WillYouRebootAfterRestore(), 0);
    }
}

// Text that is too long is cut without an error. The description keeps 30 of 40 characters, the
// file name 255 of 303 and the backup location 14 of 21.
TEST_F(ComponentFieldsTest, SettersCutToTheFieldWidthsAndGettersToTheCallersBuffer) {
    TestableComponent component;
    component.SetDescription(std::string(40, 'd').c_str());
    component.SetFileName(("C:\\" + std::string(300, 'f')).c_str());
    component.SetBackupLocation("00000012.QVS-and-more");
    char buffer[400];
    component.GetDescription(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), std::string(30, 'd'));
    component.GetFileName(buffer, sizeof buffer);
    EXPECT_EQ(std::strlen(buffer), 255u);
    component.GetBackupLocation(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "00000012.QVS-a");
    // Five bytes hold four characters and the closing null, so the getter must cut the text and
    // still terminate it.
    char small[5];
    component.GetBackupLocation(small, sizeof small);
    EXPECT_STREQ(small, "0000");

    CTextComponent longDirectory(("C:\\" + std::string(400, 'x')).c_str(), 0);
    longDirectory.Dump();  // a directory cut to 255 characters, no overflow
}

TEST_F(ComponentFieldsTest, CopiesCarryEveryFieldAndKeepTheirClass) {
    CTextComponent original(kDataDir, 1);
    original.SetObjectID(12);
    original.SetObjectType(COMP_TYPE_TEXT);
    original.SetDescription("Autoexec");
    original.SetFileName("C:\\AUTOEXEC.BAT");
    original.SetBackupLocation("00000003.QVS");
    original.SetDate(0x246F);
    original.SetTime(0x6000);
    original.SetSize(99);
    original.SetFileExist(1);
    original.SetReservedData(5);
    CTextComponent copy(original);
    // Starts with the group flag at 0, so the check for 1 below shows that assignment carries the
    // flag over too.
    CTextComponent assigned(kDataDir, 0);
    assigned = original;
    for (const CTextComponent* component : {&copy, &assigned}) {
        char buffer[COMP_FILE_NAME_CHARS];
        component->GetFileName(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "C:\\AUTOEXEC.BAT");
        component->GetBackupLocation(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "00000003.QVS");
        component->GetDescription(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "Autoexec");
        EXPECT_EQ(component->GetObjectID(), 12u);
        EXPECT_EQ(component->GetObjectType(), COMP_TYPE_TEXT);
        EXPECT_EQ(component->GetDate(), 0x246F);
        EXPECT_EQ(component->GetTime(), 0x6000);
        EXPECT_EQ(component->GetSize(), 99u);
        EXPECT_EQ(component->GetFileExist(), 1);
        EXPECT_EQ(component->GetReservedData(), 5u);
        EXPECT_EQ(component->GetStartOfGroup(), 1);
    }
}

TEST_F(ComponentFieldsTest, FactoryMakesTheClassOfEachTypeCode) {
    // The caller owns what the factory returns, and each unique_ptr deletes it through a pointer
    // to the base class.
    std::unique_ptr<CSnapshotComponent> text(CreateSnapshotComponent(COMP_TYPE_TEXT, kDataDir, 1));
    std::unique_ptr<CSnapshotComponent> ini(CreateSnapshotComponent(COMP_TYPE_INI, kDataDir, 0));
    std::unique_ptr<CSnapshotComponent> binary(CreateSnapshotComponent(COMP_TYPE_BINARY, kDataDir, 0));
    ASSERT_TRUE(text && ini && binary);
    // The second cast makes sure that the text code doesn't produce an ini component, which the
    // first cast alone might not reveal.
    EXPECT_TRUE(dynamic_cast<CTextComponent*>(text.get()) && !dynamic_cast<CIniComponent*>(text.get()));
    EXPECT_TRUE(dynamic_cast<CIniComponent*>(ini.get()));
    EXPECT_TRUE(dynamic_cast<CBinaryComponent*>(binary.get()));
    EXPECT_EQ(text->GetStartOfGroup(), 1);
}

TEST_F(ComponentFieldsTest, FactoryRefusesAnUnknownTypeWithTheFatalErrorBox) {
    // Has to exist before the factory is called, so that the error boxes are answered without a
    // user and land in its journal. Two refused types must leave two lines.
    w95::UiSession ui(Root());
    EXPECT_EQ(CreateSnapshotComponent(9, kDataDir, 0), nullptr);
    EXPECT_EQ(CreateSnapshotComponent(0, kDataDir, 0), nullptr);
    auto lines = ui.JournalLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("caption=\"Fatal Error\" text=\"Invalid Object Type in Creating Snapshot Component\""),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("buttons=\"OK\""), std::string::npos) << lines[0];
}

// The whole output is compared as one string, so labels, order and line breaks are all fixed. Each
// field starts with its line break and none follows the last one, so the label of the second dump
// directly follows the first dump's final 1. An ini component prints the label TextComponent.
TEST_F(ComponentFieldsTest, DumpWritesTheLabelAndEveryFieldToTheDebuggerOutput) {
    CBinaryComponent binary(kDataDir, 1);
    binary.SetObjectID(7);
    binary.SetObjectType(COMP_TYPE_BINARY);
    binary.SetDescription("Net");
    binary.SetFileName("C:\\NET\\PROTOCOL.INI");
    binary.SetBackupLocation("00000002.QVS");
    binary.SetDate(1);
    binary.SetTime(2);
    binary.SetSize(3);
    binary.SetFileExist(1);
    TestableComponent ini;

    // Debugger output goes to stderr only while this variable is set. It is set before the first
    // Dump and removed afterwards, so that later tests in the process don't inherit it.
    setenv("W95_DEBUG_OUTPUT", "1", 1);
    testing::internal::CaptureStderr();
    binary.Dump();
    ini.Dump();
    std::string output = testing::internal::GetCapturedStderr();
    unsetenv("W95_DEBUG_OUTPUT");

    EXPECT_EQ(output,
              "BinaryComponent\n"
              "\nm_szDataDirectory : C:\\QVDATA\\\nm_dwObjectID7\nm_wObjectType : 3\nm_szDescription : Net"
              "\nm_szFileName : C:\\NET\\PROTOCOL.INI\nm_szBackupLocation : 00000002.QVS\nm_wDate : 1\nm_wTime : 2"
              "\nm_dwSize : 3\nm_uFileType : 0\nm_bStartOfGroup : 1\nm_byFileExist : 1"
              "TextComponent\n"
              "\nm_szDataDirectory : C:\\QVDATA\\\nm_dwObjectID0\nm_wObjectType : 0\nm_szDescription : "
              "\nm_szFileName : \nm_szBackupLocation : \nm_wDate : 0\nm_wTime : 0"
              "\nm_dwSize : 0\nm_uFileType : 1\nm_bStartOfGroup : 0\nm_byFileExist : 0");
}

TEST_F(ComponentFieldsTest, BinaryComponentOnlySaysItCannotBeViewed) {
    w95::UiSession ui(Root());
    CBinaryComponent binary(kDataDir, 0);
    // Without a backup the call fails before any box appears, which the single journal line at the
    // end confirms.
    EXPECT_FALSE(binary.Display(nullptr, "Title"));
    EXPECT_EQ(binary.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NOT_BACKED_UP));
    // The flag alone is enough here: no backup file exists, yet Display succeeds, because a binary
    // component shows its message without looking for the file.
    binary.SetFileExist(1);
    EXPECT_TRUE(binary.Display(nullptr, "Title"));
    auto lines = ui.JournalLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("caption=\"Timeloom - Information\" text=\"Cannot View a binary file.\" icon=information"),
              std::string::npos)
        << lines[0];
}

// The snapshot program's main window in admin mode.
class AdminWindow {
public:
    // Admin mode is recognised by two things together, a window with the title Timeloom and a
    // property AdminMode on it. The property's value only has to be nonzero, as a lookup returns
    // null for a property that isn't there.
    explicit AdminWindow(BOOL bAdminMode, LPCSTR lpszTitle = "Timeloom") {
        m_hwnd = CreateWindowExA(0, "#32770", lpszTitle, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        if (bAdminMode) SetPropA(m_hwnd, "AdminMode", reinterpret_cast<HANDLE>(1));
    }
    ~AdminWindow() {
        // Windows expects a window's properties to be removed before the window is destroyed, so
        // this comes first.
        RemovePropA(m_hwnd, "AdminMode");
        DestroyWindow(m_hwnd);
    }
    HWND Handle() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// Sets the original path on every call, because ChangeCurrFileName replaces the name inside the
// component. Otherwise a second call would start from the result of the first.
std::string CurrentFileName(CSnapshotComponent& component) {
    component.SetFileName("C:\\WINDOWS\\WIN.INI");
    component.ChangeCurrFileName();
    char buffer[COMP_FILE_NAME_CHARS];
    component.GetFileName(buffer, sizeof buffer);
    return buffer;
}

TEST_F(ComponentFieldsTest, AdminModePointsTheComponentAtItsCurrentCopy) {
    TestableComponent component;
    EXPECT_EQ(CurrentFileName(component), "C:\\WINDOWS\\WIN.INI");
    {
        // One window has the title without the property, the other the property without the title,
        // and neither may redirect the component. The block destroys both before the real admin
        // window is made.
        AdminWindow plain(FALSE);
        AdminWindow otherTitle(TRUE, "Timeloom - Error");
        ASSERT_TRUE(plain.Handle() && otherTitle.Handle());
        EXPECT_EQ(CurrentFileName(component), "C:\\WINDOWS\\WIN.INI");
    }
    AdminWindow admin(TRUE);
    ASSERT_TRUE(admin.Handle());
    // Only the last part of the path, WIN.INI, is kept. It is placed under CURRENT in the
    // component's data directory.
    EXPECT_EQ(CurrentFileName(component), "C:\\QVDATA\\CURRENT\\WIN.INI");
    // The window counts in every process of the machine.
    EXPECT_EQ(RunChild([] {
                  // A failed expectation in the child wouldn't reach this test, so the child
                  // reports its result as a number, 0 for the redirected path and 1 for any other.
                  TestableComponent child;
                  return CurrentFileName(child) == "C:\\QVDATA\\CURRENT\\WIN.INI" ? 0 : 1;
              }),
              0);
}

}  // namespace
}  // namespace qvcomp_test
