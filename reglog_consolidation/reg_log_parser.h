// One consolidation run over the registry change log: walks the records in file order,
// groups them by key path, deletes what cancels out, and writes the index.
#pragma once
#include "mfc/cmapstringtoob.h"
#include "mfc/coblist.h"

class CRegKeyGroup;

class CRegLogParser {
public:
    CRegLogParser();
    ~CRegLogParser();  // destroys every group
    CRegLogParser(const CRegLogParser&) = delete;
    CRegLogParser& operator=(const CRegLogParser&) = delete;

    // The result of the last record that had a key path; 2 until there is one.
    int GetStatus() const { return m_nStatus; }
    // Processes every record of the log. Answers 1, or 7 when the file cannot be
    // opened, or 4 when there is no memory for the list of its sections.
    int Walk();
    // Appends the index sections; only after a walk whose status is 1.
    void WriteIndex();

private:
    void ProcessRecord(LPCSTR lpszSection);
    int Dispatch(CRegKeyGroup* pGroup, LPCSTR lpszSection);
    // Throws CMemoryException*.
    CRegKeyGroup* FindOrAddGroup(LPCSTR lpszKeyPath);
    CRegKeyGroup* AddGroup(LPCSTR lpszKeyPath, const CString& strUpperKeyPath);
    void RemoveKeyGroups(CRegKeyGroup* pDeletedKey);
    void RemoveGroup(POSITION position, CRegKeyGroup* pGroup);

    int m_nStatus;
    CObList m_groups;             // owned CRegKeyGroup*, in order of first appearance
    CMapStringToOb m_groupIndex;  // upper-cased key path -> its group in m_groups
};
