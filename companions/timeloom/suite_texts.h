// The texts the program shows that belong to the suite: rows of its libraries' string
// tables and messages of the suite's message file (MENDWELL.MSG in the program directory).
#pragma once
#include <string>

#include <win32/types.h>

#define QVXDLL32_MODULE_NAME "QVXDLL32.DLL"
#define QVCOMP32_MODULE_NAME "QVCOMP32.DLL"

// Messages of the message file that the snapshot browser shows.
#define MSG_NEWEST_NOT_DELETABLE 104
#define MSG_CONFIRM_RESTORE_COMPONENT 105
#define MSG_FILE_DID_NOT_EXIST 107
#define MSG_PRESERVED_NOT_DELETABLE 109
#define MSG_CONFIRM_DELETE 110

HINSTANCE QvxDll32Module();
HINSTANCE QvComp32Module();

// Row uRow of hModule's string table; empty when the row is missing.
std::string ReadStringRow(HINSTANCE hModule, UINT uRow);
// Message uNumber of the message file; empty when it cannot be read.
std::string ReadSuiteMessage(UINT uNumber);
