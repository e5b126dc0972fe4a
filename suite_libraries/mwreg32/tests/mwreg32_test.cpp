// MWREG32's reader as a program calls it: linked by ordinal 2, reading one value.
#include <cstring>
#include <string>

#include <win32/win32.h>

#include "mwreg32.h"
#include "testing/test_machine.h"

namespace {

typedef int(WINAPI* MWREGQUERYVALUE_PROC)(HKEY, LPCSTR, LPCSTR, LPDWORD, LPSTR, DWORD);

const char* const kKey = "SOFTWARE\\Halcyra Inc\\Installed";

class Mwreg32Test : public w95::TestMachine {
protected:
    void SetUp() override {
        TestMachine::SetUp();
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kKey, &m_hKey), ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(m_hKey);
        TestMachine::TearDown();
    }
    // Stores exactly cbData bytes, so a test can write a text value that lacks its NUL.
    void SetValue(LPCSTR lpName, DWORD dwType, const void* pData, DWORD cbData) {
        ASSERT_EQ(RegSetValueExA(m_hKey, lpName, 0, dwType, static_cast<const BYTE*>(pData), cbData), ERROR_SUCCESS);
    }
    void SetText(LPCSTR lpName, const std::string& text) {
        // The extra byte stores the NUL along with the text.
        SetValue(lpName, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }

    HKEY m_hKey = nullptr;
};

TEST_F(Mwreg32Test, ATextValueIsReadWithItsNul) {
    SetText("Mendwell Install Path", "C:\\Program Files\\Mendwell\\");
    DWORD dwType = REG_SZ;
    char szBuffer[MAX_PATH];
    // With no NUL left anywhere in the buffer, the comparison below relies on the one the call
    // delivers.
    std::memset(szBuffer, 'x', sizeof szBuffer);
    EXPECT_EQ(MWRegQueryValue(HKEY_LOCAL_MACHINE, kKey, "Mendwell Install Path", &dwType, szBuffer, sizeof szBuffer),
              1);
    EXPECT_STREQ(szBuffer, "C:\\Program Files\\Mendwell\\");
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ));
}

TEST_F(Mwreg32Test, AMissingWrongTypedOrOverlongValueIsNotRead) {
    DWORD dwNumber = 7;
    SetValue("Number", REG_DWORD, &dwNumber, sizeof dwNumber);
    // Stored with its NUL this takes 21 bytes, one more than the 20 offered below.
    SetText("Long", std::string(20, 'L'));
    // These 4 bytes fit a buffer of 4, so the registry read itself can succeed; it is the search
    // for a NUL that turns the value down.
    SetValue("Unterminated", REG_SZ, "ABCD", 4);
    struct Case {
        LPCSTR lpSubKey;
        LPCSTR lpName;
        DWORD cbBuffer;
    } cases[] = {
        {kKey, "Missing", MAX_PATH}, {"SOFTWARE\\Halcyra Inc\\Absent", "Number", MAX_PATH},
        {kKey, "Number", MAX_PATH},  // not text
        {kKey, "Long", 20},          // no room for the NUL
        {kKey, "Unterminated", 4},   // fills the buffer without a NUL
    };
    // The size passed is the one from the case, while the real buffer stays at MAX_PATH, so small
    // sizes are simulated. The old text "previous" must be gone after each failure, including the
    // one where the key does not open.
    for (const Case& c : cases) {
        DWORD dwType = REG_SZ;
        char szBuffer[MAX_PATH] = "previous";
        EXPECT_EQ(MWRegQueryValue(HKEY_LOCAL_MACHINE, c.lpSubKey, c.lpName, &dwType, szBuffer, c.cbBuffer), 0)
            << c.lpName;
        EXPECT_STREQ(szBuffer, "") << c.lpName;
        // The type is an input: even for the REG_DWORD value it keeps what the caller asked for
        // and does not report the type found.
        EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ)) << c.lpName;
    }
}

}  // namespace
