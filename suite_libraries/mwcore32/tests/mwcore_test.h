// The fixture of the MWCORE32 tests: a fresh machine with a headless UI and a module of
// the suite (MWTEST.DLL, with a string table) loaded from its program directory.
#pragma once
#include <memory>
#include <string>

#include <win32/win32.h>

#include "MwCore32.h"
#include "testing/test_machine.h"
#include "testing/ui_session.h"

namespace mwcore_test {

inline constexpr const char* kProgramDirectory = "C:\\Program Files\\Mendwell";
inline constexpr const char* kTestModuleName = "MWTEST.DLL";

// Rows of the test module's string table.
enum TestRow : UINT {
    kInformationCaptionRow = 4,  // "Timeloom - Information"
    kBinaryFileRow = 6,          // "Cannot View a binary file."
    kWarningCaptionRow = 8,      // "Timeloom - Warning"
    kRestartNoticeRow = 17,      // "Your computer will now restart."
};
// The test module's dialog "Details": text 1000 and a default "OK" button.
inline constexpr WORD kDetailsDialog = 101;

class MwCoreTest : public w95::TestMachine {
protected:
    void SetUp() override;
    void TearDown() override;

    HMODULE TestModule() const { return m_module; }
    w95::UiSession& Ui() { return *m_ui; }

private:
    HMODULE m_module = nullptr;
    std::unique_ptr<w95::UiSession> m_ui;
};

}  // namespace mwcore_test
