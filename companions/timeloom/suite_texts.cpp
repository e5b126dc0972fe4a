/*
 * Fetches texts from the suite's modules and message file and returns them as strings of their
 * own, so that callers have nothing to free.
 */
#include "suite_texts.h"

#include <win32/win32.h>

#include "MessageString.h"
#include "MwCore32.h"

HINSTANCE QvxDll32Module() {
    // Finds the module only if it is already loaded in this process; it neither loads it nor holds
    // it.
    return GetModuleHandleA(QVXDLL32_MODULE_NAME);
}

HINSTANCE QvComp32Module() {
    return GetModuleHandleA(QVCOMP32_MODULE_NAME);
}

std::string ReadStringRow(HINSTANCE hModule, UINT uRow) {
    CMessageString strings(hModule);
    LPSTR lpszText = strings.ReadStrTableMessage(uRow, nullptr, nullptr);
    if (!lpszText) return "";
    std::string strText = lpszText;
    // The text goes back to its reader only after it has been copied.
    strings.UnReadStrTableMessage(lpszText);
    return strText;
}

std::string ReadSuiteMessage(UINT uNumber) {
    // The message file lies beside QVXDLL32, in the program directory.
    CMessageString strings(QvxDll32Module());
    LPSTR lpszText = nullptr;
    if (!strings.ReadMessage(uNumber, &lpszText) || !lpszText) return "";
    std::string strText = lpszText;
    MwFree(lpszText);
    return strText;
}
