// The line comparison of the text viewer: the backed-up version of a text file against
// its current version, as one ordered list of lines, each unchanged, added or removed.
// The viewer's list and the snapshot program's command line show the same list.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <win32/types.h>

#define TEXT_LINE_SAME 1     // in both versions
#define TEXT_LINE_ADDED 2    // present now, not in the backup
#define TEXT_LINE_REMOVED 3  // in the backup, not present now

struct TEXT_COMPARE_LINE {
    std::string strText;  // the line as read, with its carriage return and line feed
    DWORD dwKind;         // TEXT_LINE_SAME, TEXT_LINE_ADDED or TEXT_LINE_REMOVED
};

// Compares the old text (the backup copy) with the new one (the current file). Each text
// ends at its first NUL. Returns 0, with an empty list, when either text has no line.
int CompareTextLines(std::string_view oldText, std::string_view newText, std::vector<TEXT_COMPARE_LINE>& lines);

// The same for two files, each read whole; 0 when either cannot be read.
int CompareTextFiles(LPCSTR lpszOldFile, LPCSTR lpszNewFile, std::vector<TEXT_COMPARE_LINE>& lines);

// The lines of one file, all TEXT_LINE_SAME, as the viewer lists a backup copy whose
// file is gone: lines of up to 1024 characters, an empty one listed as a single blank.
// 0, with an empty list, when the file cannot be read.
int ListTextFileLines(LPCSTR lpszFile, std::vector<TEXT_COMPARE_LINE>& lines);
