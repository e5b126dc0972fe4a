// The result text in the caller's buffer: a text followed by a second NUL. The
// functions that change it in place only ever shorten it, so they stay within the
// text and its two NULs.
#pragma once
#include <win32/types.h>

#include "lookup_description.h"

// Puts the first cchText characters of lpText (cut to uSize - 2) and two NULs into the
// buffer; uSize must be at least 2.
void SetResultText(LPSTR lpResult, UINT uSize, LPCSTR lpText, size_t cchText);

// PATH_ONLY: the part before the last backslash, or the empty text without one.
void KeepPathPart(LPSTR lpResult);

// FILE_ONLY: the part after the last backslash, or the whole text without one.
void KeepFilePart(LPSTR lpResult);

// DELIMITEDWITH: index 0 turns every delimiter into a NUL, giving the list of all
// fields; index n keeps the n-th of the fields that runs of delimiters separate, and
// with fewer fields leaves the text as splitting cut it: each field ended by a NUL.
void GetDelimitedString(LPSTR lpDirName, TYPE_DEF TypeDef);
