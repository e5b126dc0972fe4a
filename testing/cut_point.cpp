/*
 * Prepares the environment so that programs started while a ScopedCut lives preload the cut
 * library and inherit the W95_CUT_ variables. The destructor restores LD_PRELOAD and ASAN_OPTIONS
 * and clears the rest, so two objects must not overlap. LD_PRELOAD takes effect at program start,
 * so the running test itself is not affected.
 */
#include "testing/cut_point.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "testing/test_machine.h"

namespace w95 {
namespace {

void SetOrClear(const char* name, bool had, const std::string& value) {
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

// The previous value of a variable, and whether it had one.
bool Saved(const char* name, std::string& value) {
    const char* current = std::getenv(name);
    // Copied at once, since a later setenv may invalidate getenv's pointer.
    value = current ? current : "";
    return current != nullptr;
}

}  // namespace

ScopedCut::ScopedCut(const CutPoint& cut) {
    // The process id keeps test processes running side by side from sharing a log.
    m_log = "/tmp/w95-cut-" + std::to_string(getpid()) + ".log";
    std::remove(m_log.c_str());
    setenv("W95_CUT_OP", cut.op.c_str(), 1);
    setenv("W95_CUT_AT", std::to_string(cut.at).c_str(), 1);
    setenv("W95_CUT_PATH", cut.path.c_str(), 1);
    setenv("W95_CUT_PROGRAM", cut.program.c_str(), 1);
    setenv("W95_CUT_LOG", m_log.c_str(), 1);
    setenv("W95_CUT_FAIL", cut.mode == CutMode::kNoSpace ? "ENOSPC" : cut.mode == CutMode::kIoError ? "EIO" : "", 1);
    m_hadPreload = Saved("LD_PRELOAD", m_savedPreload);
    std::string shim = TestMachine::BuildDir() + "/testing/libw95_cut.so";
    // The shim goes before libraries that were already preloaded, separated by a colon.
    setenv("LD_PRELOAD", (m_hadPreload ? shim + ":" + m_savedPreload : shim).c_str(), 1);
    // The sanitizer build's runtime asks to come first; the cut library only passes calls on.
    m_hadAsanOptions = Saved("ASAN_OPTIONS", m_savedAsanOptions);
    std::string asan = m_hadAsanOptions ? m_savedAsanOptions + ":" : "";
    // Appended last, because a repeated sanitizer option takes its later value.
    setenv("ASAN_OPTIONS", (asan + "verify_asan_link_order=0").c_str(), 1);
}

ScopedCut::~ScopedCut() {
    for (const char* name :
         {"W95_CUT_OP", "W95_CUT_AT", "W95_CUT_PATH", "W95_CUT_PROGRAM", "W95_CUT_LOG", "W95_CUT_FAIL"})
        unsetenv(name);
    SetOrClear("LD_PRELOAD", m_hadPreload, m_savedPreload);
    SetOrClear("ASAN_OPTIONS", m_hadAsanOptions, m_savedAsanOptions);
    std::remove(m_log.c_str());
}

int ScopedCut::Reached() const {
    std::ifstream in(m_log);
    // A log that doesn't exist yields no lines, so the answer is then 0.
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

}  // namespace w95
