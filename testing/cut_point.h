// Cutting a program short at one of its file operations, as a power cut or a kill would:
// while a ScopedCut lives, the programs a test starts (through w95) load the cut library
// (cut_shim.cpp), which kills the named program with SIGKILL just before its N-th
// matching operation, or makes that operation fail once with ENOSPC or EIO while the
// program goes on. With `at` 0 the operations are only counted, so that a test can find
// how many points there are and cut at each one in turn.
#pragma once
#include <string>

namespace w95 {

enum class CutMode { kKill, kNoSpace, kIoError };

struct CutPoint {
    std::string op;       // "rename", "write", "unlink" or "fsync"
    int at = 0;           // the matching operation before which the program dies; 0 counts only
    std::string path;     // only operations on a host path holding this (any case; "a|b": either); "" any
    std::string program;  // only in a program whose file name holds this (any case)
    CutMode mode = CutMode::kKill;
};

class ScopedCut {
public:
    explicit ScopedCut(const CutPoint& cut);
    ~ScopedCut();
    ScopedCut(const ScopedCut&) = delete;
    ScopedCut& operator=(const ScopedCut&) = delete;

    // How many matching operations the programs reached so far (also those cut at).
    int Reached() const;

private:
    std::string m_log;
    std::string m_savedPreload;
    std::string m_savedAsanOptions;
    bool m_hadPreload = false;
    bool m_hadAsanOptions = false;
};

}  // namespace w95
