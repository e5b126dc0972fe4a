// Runs a 16-bit DOS program of a machine in DOSBox, headless, and reports its exit
// code and what it wrote to standard output.
#pragma once
#include <string>
#include <vector>

namespace w95 {

struct DosDrive {
    char letter;
    std::string hostDir;
    bool cdrom;  // mounted read-only as a CD-ROM
};

struct DosRunRequest {
    std::vector<DosDrive> drives;   // the machine's drives, A to Y (DOSBox keeps Z)
    std::string program;            // DOS path, e.g. "C:\\TOOLS\\_ROMGRAB.EXE"
    std::string currentDirectory;   // DOS path with drive, e.g. "D:\\" or "C:\\WORK"
    std::vector<std::string> args;  // one word each on the DOS command line
    int timeoutSeconds = 60;        // then DOSBox is stopped and the run fails
};

struct DosRunResult {
    bool started;        // the program ran and ended: exitCode and output are its own
    int exitCode;        // its ERRORLEVEL, 0 to 255; -1 when it did not run
    std::string output;  // its standard output, byte for byte
    std::string error;   // why it did not run; empty when it did
};

// Paths go into the DOS command line as they are, so they must be single words in
// their 8.3 form; an argument with spaces is quoted. Anything that would change the
// command line (redirection, pipes, batch variables, quotes, control characters) is
// refused with an error, and nothing runs. Standard input is NUL, so a program that
// reads it sees its end instead of waiting for a keyboard.
DosRunResult RunDosProgram(const DosRunRequest& request);

// True when the file starts with a DOS executable's signature ("MZ" or "ZM").
bool IsDosExecutable(const std::string& hostPath);

}  // namespace w95
