// The shortcuts of the Startup folder and the Programs menu. A shortcut here is a small text file named
// *.LNK in profile form, readable and writable with the profile functions:
//
//   [Shortcut]
//   Target=C:\PROGRA~1\ACCESS~1\CLOCK.EXE
//   Arguments=/s
//   WorkingDirectory=C:\PROGRA~1\ACCESS~1
//
// Only Target is required; the working directory defaults to the target's folder.
#pragma once
#include <string>

namespace w95::session {

struct Shortcut {
    std::string target;
    std::string arguments;
    std::string workingDirectory;
};

inline constexpr const char* kShortcutSection = "Shortcut";

// Reads the shortcut at a Windows path; false when it names no target.
bool ReadShortcut(const std::string& windowsPath, Shortcut& shortcut);
// Writes one (its empty fields left out), flushed to disk.
bool WriteShortcut(const std::string& windowsPath, const Shortcut& shortcut);

}  // namespace w95::session
