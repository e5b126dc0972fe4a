// HIVEUTIL.DLL: registry lookups for installation and configuration scripts, which
// call these as external functions. Both answer 1 whatever happens; the caller tells
// success only from the text.
//
// A description names the value: "ROOT,SubKey[,ValueName[,TYPE]]", where ROOT is
// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS and TYPE one of
// ASITIS (the default), PATH_ONLY, FILE_ONLY or DELIMITEDWITH,d,n (field n of the text
// split at the character d; n = 0 gives every field as a list). Names and type words
// compare without regard to case; an unknown root or type word is taken as a missing
// key or as ASITIS. A malformed description is shown to the user in a message box.
//
// The result is a text followed by one more NUL, so always a double-NUL-terminated list.
// When the value is missing or empty it is the suite's program directory, key $EXEDIR
// of section GLOBALCONSTANTS of MENDWELL.INI in the Windows directory ("!!NOTHING!!"
// there, or no such key, gives the empty text).
//
// Limits, where a script could pass more than the buffers hold:
// - Nothing is ever written beyond the caller's buffer. A text that does not fit with
//   its two NULs is cut to the buffer's size less two; a buffer of one byte gets one
//   NUL and nothing else happens, a buffer of no bytes is not touched.
// - A registry text of more than 255 characters counts as missing; $EXEDIR is read up
//   to 511 characters.
// - The root must be shorter than 20 characters, the sub key and the value name
//   shorter than 512 each; longer ones are refused with their messages. Within those
//   limits a description may be of any length.
// - A type word longer than 31 characters is no type word the library knows: ASITIS.
// - DELIMITEDWITH needs both its delimiter and its index character; without either
//   the construct is refused with its message.
// - PATH_ONLY on a text without a backslash gives the empty text; FILE_ONLY gives the
//   text itself.
#pragma once
#include <win32/types.h>

extern "C" {

// Looks up the value that szData describes and leaves it in lpDirName (uSize bytes).
int WINAPI GetValueFromRegistry(LPSTR lpDirName, UINT uSize, LPCSTR szData);

// The same lookup of the description lpEntry into lpValue (uValSize bytes). When
// lpSection is "EXIST" (in any case), a result that names no file that opens is shown
// as "File Not Found". lpIniFile, lpFixString and uFixStrSize are not used.
int WINAPI FileFromKey(LPCSTR lpIniFile, LPCSTR lpSection, LPCSTR lpEntry, LPSTR lpValue, UINT uValSize,
                       LPSTR lpFixString, UINT uFixStrSize);
}
