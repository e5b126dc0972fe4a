// Paths joined in MAX_PATH buffers, refused rather than cut when they do not fit.
#pragma once
#include <initializer_list>

#include <win32/types.h>

// lpPath (MAX_PATH bytes) becomes the parts one after the other; FALSE, with lpPath
// empty, when they do not fit.
BOOL JoinPath(LPSTR lpPath, std::initializer_list<LPCSTR> parts);

// Removes one backslash from the end of the text, if it has one.
void RemoveTrailingBackslash(LPSTR lpPath);
