// What the program tells its user: results on standard output, failures on standard
// error after the program's name, and its exit codes.
#pragma once

#define TIMELOOM_EXIT_SUCCESS 0
#define TIMELOOM_EXIT_FAILURE 1  // a command was refused, cancelled or failed
#define TIMELOOM_EXIT_USAGE 2    // the command line was wrong

// "timeloom: " and the formatted text on standard error, with a line feed.
void ReportError(const char* lpszFormat, ...) __attribute__((format(printf, 1, 2)));

// The same for a usage error, with a pointer to --help; answers TIMELOOM_EXIT_USAGE.
int ReportUsageError(const char* lpszFormat, ...) __attribute__((format(printf, 1, 2)));
