// The description of the snapshot being composed, in one buffer of the library, shared
// by every CTakeSnapshot of the process: only one snapshot is considered at a time.
//
// The buffer lives in the library's own data, so each process that loads QVCOMP32 has
// its own. Nothing needs it machine-wide: a description is composed and handed to the
// new snapshot within one call of one process, and the snapshot list, not this buffer,
// is what other processes read; one buffer for the machine would let two processes
// composing at once mix their texts.
#pragma once
#include <win32/types.h>

// 60 characters: at most 59 of text and the terminator.
#define SNAPSHOT_DESCRIPTION_BUFFER_CHARS 60

// The composed text so far.
LPCSTR SnapshotDescription();
// Starts the text anew with lpszText, cut to fit.
void SetSnapshotDescription(LPCSTR lpszText);
// Starts the text anew with lpszFirst followed by lpszSecond, cut to fit.
void SetSnapshotDescription(LPCSTR lpszFirst, LPCSTR lpszSecond);
// Appends a space and the part of lpszPath after its last backslash, as much of it as
// fits, when more than two characters of the buffer are left.
void AppendFileNameToSnapshotDescription(LPCSTR lpszPath);
