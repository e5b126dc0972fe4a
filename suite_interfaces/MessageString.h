// DATBOX32: user-visible texts, from a module's string table by row, or from the suite's
// message file by message number.
//
// The message file is MESSAGE_FILE_NAME in the program directory, a profile file whose
// section MESSAGE_FILE_SECTION holds one key per message number, in decimal:
//   [Messages]
//   104=The newest snapshot cannot be deleted. ...
// The program directory is the one given, or else the directory of the module's file.
//
// Texts handed out in new buffers are allocated on the process heap, the allocator of
// MWCORE32's memory calls: free them with UnReadStrTableMessage (or MWCORE32's free).
#pragma once
#include <win32/errors.h>
#include <win32/types.h>

#ifndef ERROR_MR_MID_NOT_FOUND
#define ERROR_MR_MID_NOT_FOUND 317L
#endif

#define MESSAGE_FILE_NAME "MENDWELL.MSG"
#define MESSAGE_FILE_SECTION "Messages"

class CMessageString {
public:
    // String table of hModule; message file in the directory of hModule's file.
    explicit CMessageString(HINSTANCE hModule);
    // Message file in lpszProgramDirectory; string tables of the modules named per call.
    explicit CMessageString(LPCSTR lpszProgramDirectory);
    CMessageString(LPCSTR lpszProgramDirectory, HINSTANCE hModule);

    // Row uRow of the string table of hModule (null: this object's module). With lpBuffer
    // null the text comes in a new buffer; otherwise it is copied into lpBuffer, which
    // holds cchBuffer characters, cut to cchBuffer - 1 (a buffer without its size is
    // refused). Null when the row is missing or empty.
    LPSTR ReadStrTableMessage(UINT uRow, LPSTR lpBuffer, HINSTANCE hModule, UINT cchBuffer = 0);
    void UnReadStrTableMessage(LPSTR lpszText);
    // Message uNumber of the message file in a new buffer, stored in *plpszText (null on
    // failure); 0 with ERROR_FILE_NOT_FOUND or ERROR_MR_MID_NOT_FOUND when it is missing.
    int ReadMessage(UINT uNumber, LPSTR* plpszText);
    // The program directory, with a trailing backslash ("" when the module's file has no
    // Windows path).
    LPCSTR GetProgramDirectory() const { return m_szProgramDirectory; }
    DWORD GetErrorCode() const { return m_dwErrorCode; }

private:
    void SetProgramDirectory(LPCSTR lpszDirectory);

    HINSTANCE m_hModule;
    CHAR m_szProgramDirectory[MAX_PATH];
    DWORD m_dwErrorCode;
};
