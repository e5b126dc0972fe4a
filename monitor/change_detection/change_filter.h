// Which key paths the monitor logs: the include and exclude lists of DETECT.INI, each the
// key names of its section in upper case. A path passes when some include entry occurs
// anywhere in it and no exclude entry does, without regard to case.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

class CChangeFilter {
public:
    // Reads sections "Include" and "Exclude" of the file. A missing or empty "Include"
    // means the seven registry roots; "Exclude" has no default.
    explicit CChangeFilter(LPCSTR lpszDetectIni);

    BOOL Passes(LPCSTR lpszPath) const;

private:
    std::vector<std::string> m_include;
    std::vector<std::string> m_exclude;
};
