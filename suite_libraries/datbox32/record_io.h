// Reading records and replacing whole record files, over the Win32 file API.
#pragma once
#include <vector>

#include <win32/types.h>

namespace datbox {

// The last Win32 error, or `fallback` when the failed call set none.
DWORD LastErrorOr(DWORD fallback);

// The file's records of recordSize bytes, in a buffer with room for one more record, so
// that appending one cannot fail; ERROR_FILE_CORRUPT when the file ends inside a record.
bool ReadWholeRecords(LPCSTR path, UINT recordSize, std::vector<BYTE>& image, DWORD& error);

// The record at byte position pos; ERROR_HANDLE_EOF when no record is there, and
// ERROR_FILE_CORRUPT when the file ends inside a record.
bool ReadRecordAt(LPCSTR path, DWORD pos, UINT recordSize, LPVOID record, DWORD& error);

// Writes the bytes to "NAME.$$$" beside the file, flushes them, and renames that over
// the file, so the file is either the old one or the new one, whole.
bool ReplaceFileContents(LPCSTR path, const std::vector<BYTE>& bytes, DWORD& error);

}  // namespace datbox
