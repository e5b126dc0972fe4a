// Which program file of the machine a command line names. Internal to the personality.
#pragma once
#include <string>

#include <win32/types.h>
#include "kernel32/machine/machine.h"

namespace w95::session {

struct FoundProgram {
    ResolvedPath file;
    std::string arguments;  // the command line after the program part
};

// The program of a Windows command line, as WinExec and CreateProcess find it: ".EXE"
// is added to a name without extension; a name without a folder is looked for in the
// calling program's folder, the current directory, the system directory, the Windows
// directory and the folders of the PATH that AUTOEXEC.BAT sets. Fails with
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or ERROR_BAD_FORMAT (not a program this
// machine can start).
bool FindProgramOfCommandLine(const Machine& machine, const std::string& commandLine, FoundProgram& found,
                              DWORD& error);

// The program file that CreateProcess's application name gives: completed against the
// current directory only, no extension added.
bool FindApplicationFile(const Machine& machine, const std::string& name, ResolvedPath& file, DWORD& error);

}  // namespace w95::session
