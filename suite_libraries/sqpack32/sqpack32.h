// SQPACK32.DLL: compression of whole files, linked by ordinal (sqpack32.exports):
//   SqCompressFile(0, source, destination, mode, 0, 0)
//   SqExpandFile(0, &hFile, compressedBytes, destination, 0, 0, 0, 0)
//
// Both answer 0 for success and one of the SQPACK_ERROR codes otherwise. The destination
// is created or replaced only when the call succeeds; on failure it is left as it was.
// Compressed data carries its original length and a CRC-32 of the original bytes, so
// that expanding damaged or cut data fails instead of producing other bytes.
#pragma once
#include <win32/types.h>

// Modes of SqCompressFile: binary data (registry hives, large) is packed at zlib's
// default level, text (small configuration files) at its best.
#define SQPACK_MODE_BINARY 0
#define SQPACK_MODE_TEXT 1

#define SQPACK_OK 0
#define SQPACK_ERROR_ARGUMENT 1     // a null path or handle, or an unknown mode
#define SQPACK_ERROR_SOURCE 2       // the source could not be opened or read
#define SQPACK_ERROR_DESTINATION 3  // the destination could not be written
#define SQPACK_ERROR_DAMAGED 4      // the compressed data is damaged, cut or of another length
#define SQPACK_ERROR_MEMORY 5

extern "C" {
// Compresses the file lpszSource into lpszDestination. The reserved arguments are 0.
int WINAPI SqCompressFile(DWORD dwReserved, LPCSTR lpszSource, LPCSTR lpszDestination, UINT uMode, DWORD dwReserved2,
                          DWORD dwReserved3);
// Expands dwCompressedBytes bytes read from the open file *phFile, from its current
// position, into lpszDestination. *phFile is a kernel file handle held in a long, as
// MWCORE32's open call hands it out. The reserved arguments are 0.
int WINAPI SqExpandFile(DWORD dwReserved, long* phFile, DWORD dwCompressedBytes, LPCSTR lpszDestination,
                        DWORD dwReserved2, DWORD dwReserved3, DWORD dwReserved4, DWORD dwReserved5);
}

typedef int(WINAPI* SQCOMPRESSFILEPROC)(DWORD, LPCSTR, LPCSTR, UINT, DWORD, DWORD);
typedef int(WINAPI* SQEXPANDFILEPROC)(DWORD, long*, DWORD, LPCSTR, DWORD, DWORD, DWORD, DWORD);
