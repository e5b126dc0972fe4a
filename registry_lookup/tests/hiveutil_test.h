// A machine with the values the lookups read, the suite's settings file, and the
// journal of the message boxes shown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "hiveutil.h"

#include "testing/test_machine.h"
#include "testing/ui_session.h"

namespace hiveutil_test {

using namespace std::string_literals;

// The program directory that MENDWELL.INI records in every test unless it says otherwise.
inline const std::string kExeDir = "C:\\PROGRA~1\\MENDWELL\\";

class HiveutilTest : public w95::TestMachine {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetText(HKEY hRoot, const std::string& subKey, const std::string& name, const std::string& text);
    void SetValue(HKEY hRoot, const std::string& subKey, const std::string& name, DWORD dwType,
                  const std::string& bytes);
    // MENDWELL.INI in the Windows directory with these contents.
    void WriteSettings(const std::string& contents);

    // The buffer after GetValueFromRegistry, every byte of it; bytes it did not write
    // stay kUntouched.
    std::string Lookup(const std::string& description, UINT uSize = kBufferSize);

    // The message boxes shown since the last call, each as Message() spells it.
    std::vector<std::string> NewMessages();

    static constexpr UINT kBufferSize = 600;
    static constexpr char kUntouched = '\x5A';

private:
    std::unique_ptr<w95::UiSession> m_ui;
    size_t m_journalSeen = 0;
};

// A message box as the journal records its caption and text.
std::string Message(const std::string& caption, const std::string& text);

}  // namespace hiveutil_test
