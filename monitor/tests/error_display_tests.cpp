// How the monitor shows a failure code, as the person in front of the machine sees it:
// the code's own string where the program has one, else the fallback text with the code.
#include <string>

#include <win32/win32.h>

#include "error_display.h"
#include "testing/test_machine.h"
#include "testing/ui_session.h"

namespace {

class ErrorDisplayTest : public w95::TestMachine {
protected:
    // This test program carries the monitor's resources.
    static HINSTANCE Program() { return GetModuleHandleA(nullptr); }
    // The newest journal line without its kind and program, which is this test program.
    static std::string Shown(const w95::UiSession& ui) {
        std::string line = ui.LastJournalLine();
        size_t end = line.find("\" ", line.find("program=\""));
        return end == std::string::npos ? line : line.substr(end + 2);
    }
};

TEST_F(ErrorDisplayTest, TheFatalErrorDialogShowsTheCodesStringOrTheSnapshotFallback) {
    w95::UiSession ui(Root());
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        {10001, "QVXDLL32.DLL not found"},
        {20001, "VQVANED.VXD not found"},
        {10004, "Fatal Error [10004] - Cannot take snapshot"},
        {999, "Fatal Error [999] - Cannot take snapshot"},
        {5017, "Fatal Error [5017] - Cannot take snapshot"},
        {70000, "Fatal Error [70000] - Cannot take snapshot"},  // beyond any string id
    };
    for (const auto& c : cases) {
        ShowFatalErrorDialog(Program(), c.code);
        EXPECT_EQ(Shown(ui), std::string("id=101 caption=\"Timeloom Monitor\" text=\"") + c.text +
                                 "\" buttons=\"OK\" default=\"OK\" pressed=\"OK\" answer=1 by=default");
    }
}

TEST_F(ErrorDisplayTest, TheErrorMessageBoxShowsTheCodesStringOrTheFormattedFallback) {
    w95::UiSession ui(Root());
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        {20001, "VQVANED.VXD not found"},
        {20003, "Fatal Error (20003)"},
        {20004, "Fatal Error (20004)"},
        {20005, "Fatal Error (20005)"},
    };
    for (const auto& c : cases) {
        ShowErrorMessageBox(Program(), c.code);
        EXPECT_EQ(Shown(ui), std::string("caption=\"Timeloom Monitor\" text=\"") + c.text +
                                 "\" icon=none buttons=\"OK\" default=\"OK\" answer=\"OK\" by=default");
    }
}

}  // namespace
