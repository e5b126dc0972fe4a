// What any installer does to a machine: copy a built tree into one of its folders,
// register a program to start with Windows, and add an entry to the Programs menu. What
// each step did goes to `out`; a failure says why in `error`. The calling process must
// run inside `machine` (W95_MACHINE), as the registry and the menu are written through
// the API.
#pragma once
#include <ostream>
#include <string>

#include "kernel32/machine/machine.h"

namespace w95::session {

// Copies the host folder `source` (over what is there) into the Windows folder
// `windowsTarget`, made when missing. Each file is copied beside its target and renamed
// over it, so that a running program is replaced, not overwritten in place; a name
// already there in another case is the one replaced.
bool CopyFolderInto(const Machine& machine, const std::string& source, const std::string& windowsTarget,
                    std::ostream& out, std::string& error);

// Sets HKEY_LOCAL_MACHINE\keyPath (kRunKey or kRunOnceKey) valueName = commandLine.
bool RegisterStartupValue(const char* keyPath, const std::string& valueName, const std::string& commandLine,
                          std::ostream& out, std::string& error);

// Adds the shortcut `entry` (a path below the Programs folder, without .LNK, such as
// "Accessories\Notepad") that starts `target`.
bool AddProgramsMenuEntry(const std::string& entry, const std::string& target, std::ostream& out, std::string& error);

// The short path of an installed file, or "" when it is not there.
std::string InstalledFileShortPath(const std::string& windowsPath);

}  // namespace w95::session
