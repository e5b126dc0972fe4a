// Installing the built suite into a machine, as the suite's installer did, by the steps
// of its manifest (suite.manifest).
#pragma once
#include <ostream>
#include <string>

#include "kernel32/machine/machine.h"

namespace w95::installer {

struct InstallSources {
    std::string suiteDir;   // host folder of the built suite (build/suite)
    std::string systemDir;  // host folder of the personality's DLLs (build/system)
};

// The manifest built into the program.
const std::string& SuiteManifest();

// Runs the steps of `manifest`; what it did goes to `out`. The calling process must run
// inside `machine` (W95_MACHINE). A line the manifest cannot mean fails before any step.
bool InstallSuite(const Machine& machine, const InstallSources& sources, const std::string& manifest, std::ostream& out,
                  std::string& error);

// How to restore the registry from the suite's snapshots when the machine holds the
// snapshot program of the manifest's program directory; "" when it does not.
std::string RegistryRestoreHint(const Machine& machine);

}  // namespace w95::installer
