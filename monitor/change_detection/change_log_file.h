// The change log's file as records are added to it: each record is appended at the end
// and the header section "RM" is written over in place, so that a record costs the same
// at any length of the log. The bytes are those the profile functions would write; the
// first record of a session, and the first after another program changed the file, goes
// through them, and later records follow the layout they left.
//
// A record is written before the header that counts it: a kill between the two leaves a
// record past the count, which CutUncountedRecords takes away when the next session
// begins, so that its numbers do not repeat. A header whose length changes is written
// with the whole file, as a new file renamed over the old one.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include <win32/types.h>

// Keys and their values, in the order they are written.
using LogEntries = std::vector<std::pair<std::string, std::string>>;

class CChangeLogFile {
public:
    explicit CChangeLogFile(LPCSTR lpszPath);

    // Cuts the log after its last record numbered up to dwLogCount.
    void CutUncountedRecords(DWORD dwLogCount);
    // Writes the header's values, then the record as section lpszSection; other processes
    // read both when it returns.
    void AppendRecord(LPCSTR lpszSection, const LogEntries& record, const LogEntries& header);
    // Writes the header's values into the log there is and puts the log on the disk.
    void WriteHeader(const LogEntries& header);

private:
    struct Layout {
        size_t headerStart = 0;  // the first byte after the line "[RM]"
        size_t headerEnd = 0;    // the first byte of the next section
        std::vector<std::string> headerLines;
    };

    void WriteThroughProfile(LPCSTR lpszSection, const LogEntries& record, const LogEntries& header);
    // Takes the layout of the file as it is now; none when it has no header section.
    void Learn();
    bool IsAsLastWritten(HANDLE hFile) const;
    void Remember(HANDLE hFile);
    // Writes the whole log anew: what precedes the header, the header, what follows it
    // and the appended text.
    bool Rewrite(HANDLE& hFile, const std::string& headerText, const std::string& appended);

    std::string m_path;
    bool m_bKnown;
    Layout m_layout;
    DWORD m_dwSize;
    FILETIME m_lastWrite;
};
