// What the library tells the user, always in a box with an OK button that belongs to
// the window with the keyboard focus.
#pragma once
#include <win32/types.h>

#define HIVEUTIL_ERROR_CAPTION "Error"
#define HIVEUTIL_ROOT_TOO_LONG "HKEY_... length should not exceed 20 characters."
#define HIVEUTIL_ROOT_ALONE "Error in external function data.\nHKEY_... alone is specified."
#define HIVEUTIL_SUBKEY_TOO_LONG "SubKey length should not exceed 512 characters."
#define HIVEUTIL_KEYNAME_TOO_LONG "KeyName length should not exceed 512 characters."
#define HIVEUTIL_BAD_DELIMITEDWITH "Error in specifying DELIMITEDWITH construct."

#define HIVEUTIL_DEBUG_CAPTION "Debug"
#define HIVEUTIL_FILE_NOT_FOUND "File Not Found"

void ShowLookupMessage(LPCSTR lpText, LPCSTR lpCaption);
