// What the targets that reach their parser through a file share: one machine per fuzzing
// process, made at its first use in a temporary folder and removed at exit, and the
// writing of an input into a file of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace w95::fuzz {

// The machine's root folder; W95_MACHINE names it from the first call on.
const std::string& MachineRoot();

// Replaces the machine's file at `windowsPath` (its folders made) by the bytes, after
// the profile functions have written what they still held for it, so that the next
// call reads the new bytes. Answers the Windows path.
const char* WriteMachineFile(const char* windowsPath, const uint8_t* data, size_t size);

// The bytes of the machine's file at `windowsPath`; empty when it cannot be read.
std::string ReadMachineFile(const char* windowsPath);

// The same for a host path inside the machine's root ("machine.ini").
void WriteRootFile(const std::string& relativePath, const uint8_t* data, size_t size);

}  // namespace w95::fuzz
