/*
 * Loads a change log into a list box through the viewer, then follows every pointer the list items
 * carry, so that a bad one shows up as a failed check or a faulty read.
 */
#include "fuzz/change_log_view.h"

#include <win32/win32.h>

#include "fuzz/fuzz_check.h"
#include "reg_change_viewer.h"

namespace w95::fuzz {

void ViewChangeLog(const char* logFile) {
    // Created on the first call and reused for later logs, which is why each call empties it.
    static HWND list =
        CreateWindowExA(0, "ListBox", "", LBS_OWNERDRAWFIXED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    FUZZ_CHECK(list != nullptr);
    CRegChangeViewer viewer(logFile);
    if (viewer.GetErrorCode() == 0) viewer.FillList(list);
    // Every line the viewer added points at a line of its own pool, with its texts.
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        auto* item = reinterpret_cast<const tagREGVIEW_ITEM*>(SendMessageA(list, LB_GETITEMDATA, i, 0));
        FUZZ_CHECK(item != nullptr && item->lpszName != nullptr);
        (void)lstrlenA(item->lpszName);
        if (item->lpszNew) (void)lstrlenA(item->lpszNew);
        if (item->lpszOld) (void)lstrlenA(item->lpszOld);
    }
    // The items point into the viewer's pool, so they are removed before the viewer is destroyed
    // on return.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
}

}  // namespace w95::fuzz
