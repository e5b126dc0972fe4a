// The program's command line: its words, the options that may stand anywhere among
// them, and the numbers its commands take.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

struct TIMELOOM_COMMAND_LINE {
    BOOL bHelp = FALSE;                  // --help or -h
    BOOL bAssumeYes = FALSE;             // --yes or -y: every question is answered with OK
    BOOL bNewGroup = FALSE;              // --new-group: take starts a group with full copies
    std::string strCommand;              // the first word that is no option; empty when none
    std::vector<std::string> arguments;  // the words after it
};

// Splits the command line into words at blanks and tabs outside double quotes; the
// quotes themselves are dropped. Backslashes are plain characters, so that paths and
// texts ending in one come through whole.
std::vector<std::string> SplitCommandLine(LPCSTR lpszCommandLine);

// Sorts the words into options, the command and its arguments. After "--" every word
// is an argument, so that a description may read "--yes". FALSE, with the offending
// word in strError, for an option the program does not know.
BOOL ParseCommandLine(const std::vector<std::string>& words, TIMELOOM_COMMAND_LINE& commandLine, std::string& strError);

// A number written in decimal digits alone that fits 32 bits.
BOOL ParseNumber(const std::string& strWord, DWORD& dwNumber);
