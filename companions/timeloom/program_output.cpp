/*
 * Writes failures to standard error behind the program's name. Both reporters share WriteError,
 * which leaves the line open so that each can add its own ending.
 */
#include "program_output.h"

#include <cstdarg>
#include <cstdio>

static void WriteError(const char* lpszFormat, va_list args) {
    std::fputs("timeloom: ", stderr);
    std::vfprintf(stderr, lpszFormat, args);
}

void ReportError(const char* lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    WriteError(lpszFormat, args);
    va_end(args);
    std::fputc('\n', stderr);
}

int ReportUsageError(const char* lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    WriteError(lpszFormat, args);
    va_end(args);
    std::fputs(" (TIMELOOM --help lists the commands)\n", stderr);
    return TIMELOOM_EXIT_USAGE;
}
