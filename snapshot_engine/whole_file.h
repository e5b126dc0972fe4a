// Reads a whole file into memory, for the text viewer.
#pragma once
#include <string>

#include <win32/types.h>

// 0 when the file cannot be opened, sized or read.
int ReadWholeFile(LPCSTR lpszPath, std::string& contents);
