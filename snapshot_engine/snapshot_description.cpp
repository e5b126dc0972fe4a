#include "snapshot_description.h"

#include <cstring>

#include <win32/win32.h>

static CHAR g_szDescription[SNAPSHOT_DESCRIPTION_BUFFER_CHARS];

LPCSTR SnapshotDescription() {
    return g_szDescription;
}

// Appends as much of lpszText as fits behind the current text.
static void AppendToSnapshotDescription(LPCSTR lpszText) {
    size_t length = std::strlen(g_szDescription);
    lstrcpynA(g_szDescription + length, lpszText, static_cast<int>(sizeof g_szDescription - length));
}

void SetSnapshotDescription(LPCSTR lpszText) {
    SetSnapshotDescription(lpszText, "");
}

void SetSnapshotDescription(LPCSTR lpszFirst, LPCSTR lpszSecond) {
    g_szDescription[0] = '\0';
    AppendToSnapshotDescription(lpszFirst ? lpszFirst : "");
    AppendToSnapshotDescription(lpszSecond ? lpszSecond : "");
}

void AppendFileNameToSnapshotDescription(LPCSTR lpszPath) {
    if (!lpszPath) return;
    // A space and at least one character of the name must fit before the terminator.
    if (sizeof g_szDescription - std::strlen(g_szDescription) <= 2) return;
    LPCSTR lpszName = std::strrchr(lpszPath, '\\');
    AppendToSnapshotDescription(" ");
    AppendToSnapshotDescription(lpszName ? lpszName + 1 : lpszPath);
}
