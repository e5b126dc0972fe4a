// The launcher's command line: which topic of which help file to open. Two forms:
//   A  "KP_DISK 1234 32"        context 1234 in KP_DISK32.HLP (W1, number, W3);
//   B  "DSK_HELP IDH_00042 XY"  context 42 in XYDSK_HELP.HLP (four characters and the
//                               leading zeros of the second word are skipped).
// Anything else names no topic.
#pragma once
#include <win32/types.h>

struct HELP_TOPIC {
    char szContext[MAX_PATH];   // the context number, as the help program takes it
    char szHelpFile[MAX_PATH];  // the help file's name, without a folder
};

// Fills pTopic from the command line; FALSE when it fits neither form, a word is
// missing, or a word would not fit its buffer.
//
// Where the forms leave room: form A separates its words by blanks or tabs, and its
// third word is the rest of the line without trailing blanks and tabs. In form B a
// number of zeros only ("IDH_0000") and no number at all ("IDH_ XY") are both the
// context 0, and a form B line without a third word names no topic.
BOOL ParseTopicReference(LPCSTR lpCmdLine, HELP_TOPIC* pTopic);
