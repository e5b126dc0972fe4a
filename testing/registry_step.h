// The registry value that restore tests move from step to step: "Step" under
// HKEY_LOCAL_MACHINE\SOFTWARE\Halcyra Inc, changed as a program changes it while the
// monitor logs the change.
#pragma once
#include <string>

namespace w95 {

inline constexpr const char* kRegistryStepKey = "SOFTWARE\\Halcyra Inc";

// Sets "Step" in the live registry and logs the change in C:\WINDOWS\Vadidi.Ini as the
// monitor would.
void SetRegistryStep(const std::string& step);
// The live "Step", or "<missing>".
std::string RegistryStep();

}  // namespace w95
