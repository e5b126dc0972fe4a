// The text of --help.
#pragma once
#include <cstdio>

void PrintUsage(std::FILE* pOutput);
