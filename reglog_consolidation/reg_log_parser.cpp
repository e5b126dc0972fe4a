/*
 * Turns the flat list of log sections into groups by key path and writes them back as an index.
 * Walk takes a snapshot of the section names and passes each to ProcessRecord, which finds or
 * makes the group, adds the record and lets Dispatch apply its effect. Deletions reach the file at
 * once, so they stand even if the index is never written. The list m_groups owns the groups;
 * m_groupIndex and the shared pLastFound merely point at them, so all three must change together
 * when a group goes.
 */
#include "reg_log_parser.h"

#include <cstring>
#include <new>

#include <win32/kernel.h>
#include <win32/profile.h>

#include "call_state.h"
#include "change_log_format.h"
#include "hivler.h"
#include "log_file.h"
#include "memory_guard.h"
#include "reg_key_group.h"
#include "scratch_buffer.h"

// Compares just the leading code, so the number in "CV 4" plays no part.
static bool IsRecord(LPCSTR lpszSection, LPCSTR lpszCode) {
    return std::strncmp(lpszSection, lpszCode, REGLOG_CODE_LENGTH) == 0;
}

// Whether a key path (upper-cased) is the key itself or lies below it. A sibling whose
// name merely starts alike ("SOFT" and "SOFTWARE") is neither.
static bool IsKeyOrSubKey(const CString& strUpperPath, const CString& strUpperKeyPath) {
    // With the key "HKEY_CURRENT_USER\SOFT" (22 characters), character 22 of "...\SOFT\SUB" is a
    // backslash, so it counts as below the key; in "...\SOFTWARE" it is 'W', so it does not.
    int nKeyLength = strUpperKeyPath.GetLength();
    return strUpperPath.GetLength() >= nKeyLength &&
           std::memcmp(static_cast<LPCSTR>(strUpperPath), static_cast<LPCSTR>(strUpperKeyPath),
                       static_cast<size_t>(nKeyLength)) == 0 &&
           (strUpperPath.GetLength() == nKeyLength || strUpperPath[nKeyLength] == '\\');
}

// Leaves the names of all sections but RM in the buffer, and RM itself at the end of
// the file.
static void ListRecordsMovingHeaderToEnd(char* pszNames, DWORD cbNames) {
    char szHeader[RM_SAVE_BUFFER_SIZE];
    GetPrivateProfileSectionA(REGLOG_HEADER_SECTION, szHeader, sizeof szHeader, g_hivlerCall.lpszLogFile);
    // RM has no key path, so ProcessRecord would delete it as a stray section. Removing it before
    // the names are listed keeps it out of the walk; writing it back afterwards puts it behind the
    // records.
    DeleteLogSection(REGLOG_HEADER_SECTION);
    GetPrivateProfileStringA(nullptr, nullptr, "", pszNames, cbNames, g_hivlerCall.lpszLogFile);
    WritePrivateProfileSectionA(REGLOG_HEADER_SECTION, szHeader, g_hivlerCall.lpszLogFile);
}

CRegLogParser::CRegLogParser() : m_nStatus(HIVLER_NOT_GROUPED), m_groups(10), m_groupIndex(10) {
}

CRegLogParser::~CRegLogParser() {
    // The index map refers to the same groups and must not free them again.
    for (POSITION position = m_groups.GetHeadPosition(); position;) delete m_groups.GetNext(position);
}

int CRegLogParser::Walk() {
    DWORD cbFile = LogFileSize();
    if (cbFile == INVALID_FILE_SIZE) return HIVLER_CANNOT_OPEN;
    // The list of section names is always shorter than the file that holds them.
    ScratchBuffer names(cbFile);
    if (!names.Data()) return HIVLER_OUT_OF_MEMORY;
    ListRecordsMovingHeaderToEnd(names.Data(), cbFile);
    // The names follow one another, each ended by a NUL, and an empty name closes the list. From
    // "CV 4" the step is 5 characters. As this is a copy, sections can be deleted from the file
    // during the loop.
    for (const char* pszSection = names.Data(); *pszSection; pszSection += std::strlen(pszSection) + 1)
        ProcessRecord(pszSection);
    return HIVLER_SUCCESS;
}

void CRegLogParser::WriteIndex() {
    // Written first so that RPC heads the index; the largest count joins it after the loop, when
    // it is known.
    WriteLogNumber(INDEX_COUNTS_SECTION, INDEX_GROUP_COUNT, m_groups.GetCount());
    for (POSITION position = m_groups.GetHeadPosition(); position;) {
        const auto* pGroup = static_cast<const CRegKeyGroup*>(m_groups.GetNext(position));
        // A group whose records have all cancelled out is still listed here and counted, but gets
        // no section of its own.
        WriteLogEntry(INDEX_PATHS_SECTION, pGroup->GetKeyPath(), INDEX_MARK);
        if (pGroup->GetMemberCount() > g_hivlerCall.nLargestMemberCount)
            g_hivlerCall.nLargestMemberCount = pGroup->GetMemberCount();
        for (int i = 0; i < pGroup->GetMemberCount(); ++i)
            WriteLogEntry(pGroup->GetKeyPath(), pGroup->GetMember(i), INDEX_MARK);
    }
    WriteLogNumber(INDEX_COUNTS_SECTION, INDEX_LARGEST_GROUP, g_hivlerCall.nLargestMemberCount);
}

void CRegLogParser::ProcessRecord(LPCSTR lpszSection) {
    char* pszKeyPath = g_hivlerCall.pszKeyPath;
    ReadLogEntry(lpszSection, REGLOG_KEY_PATH, pszKeyPath, g_hivlerCall.cbKeyPath);
    // This also clears away the index of an earlier call, whose sections have no key path either.
    // The status is left as it was.
    if (!*pszKeyPath) {
        DeleteLogSection(lpszSection);
        return;
    }
    CRegKeyGroup* pGroup = nullptr;
    if (RunCatchingMemory([&] { pGroup = FindOrAddGroup(pszKeyPath); }) != HIVLER_SUCCESS) {
        m_nStatus = HIVLER_OUT_OF_MEMORY;
        return;
    }
    // The record must be a member before Dispatch runs: a deletion that cancels something removes
    // its own section through the member list as well.
    int nResult = RunCatchingMemory([&] { pGroup->AddMember(lpszSection); });
    // Dispatch may destroy the group, so pGroup must not be used after this.
    if (nResult == HIVLER_SUCCESS) nResult = Dispatch(pGroup, lpszSection);
    m_nStatus = nResult;
}

int CRegLogParser::Dispatch(CRegKeyGroup* pGroup, LPCSTR lpszSection) {
    if (IsRecord(lpszSection, REGLOG_CREATE_KEY)) {
        pGroup->SetKeyCreated();
        return HIVLER_SUCCESS;
    }
    if (IsRecord(lpszSection, REGLOG_DELETE_KEY)) {
        // A key that existed before the log began is deleted for real: the record stays.
        if (pGroup->IsKeyCreated()) RemoveKeyGroups(pGroup);
        return HIVLER_SUCCESS;
    }
    bool bCreated = IsRecord(lpszSection, REGLOG_CREATE_VALUE);
    bool bModified = IsRecord(lpszSection, REGLOG_MODIFY_VALUE);
    bool bDeleted = IsRecord(lpszSection, REGLOG_DELETE_VALUE);
    // A record with some other code has no effect on others, but remains a member and is indexed.
    if (!bCreated && !bModified && !bDeleted) return HIVLER_SUCCESS;

    char szValueName[VALUE_NAME_BUFFER_SIZE];
    ReadLogEntry(lpszSection, REGLOG_VALUE_NAME, szValueName, sizeof szValueName);
    // The record stays in its group and in the log; just its result tells that the name is
    // missing.
    if (!*szValueName) return HIVLER_MISSING_ENTRY;
    if (bCreated) return pGroup->OnValueCreated(szValueName, lpszSection);
    if (bModified) return pGroup->OnValueModified(szValueName, lpszSection);
    return pGroup->OnValueDeleted(szValueName, lpszSection);
}

CRegKeyGroup* CRegLogParser::FindOrAddGroup(LPCSTR lpszKeyPath) {
    // A reference, so both the hit and the new group below update the shared shortcut. If AddGroup
    // throws, the assignment does not happen and the old shortcut stays valid.
    CRegKeyGroup*& rpLastFound = g_hivlerCall.pLastFound;
    if (rpLastFound && rpLastFound->GetKeyPath().CompareNoCase(lpszKeyPath) == 0) return rpLastFound;
    CString strUpperKeyPath(lpszKeyPath);
    strUpperKeyPath.MakeUpper();
    CObject* pFound;
    rpLastFound = m_groupIndex.Lookup(strUpperKeyPath, pFound) ? static_cast<CRegKeyGroup*>(pFound)
                                                               : AddGroup(lpszKeyPath, strUpperKeyPath);
    return rpLastFound;
}

CRegKeyGroup* CRegLogParser::AddGroup(LPCSTR lpszKeyPath, const CString& strUpperKeyPath) {
    CRegKeyGroup* pGroup = new (std::nothrow) CRegKeyGroup(lpszKeyPath);
    // Turned into the framework's exception so that ProcessRecord sees one kind of memory failure.
    if (!pGroup) AfxThrowMemoryException();
    POSITION position = nullptr;
    try {
        position = m_groups.AddTail(pGroup);
        m_groupIndex.SetAt(strUpperKeyPath, pGroup);
    } catch (CMemoryException*) {
        // A set position means the list insertion worked and the index insertion failed, so the
        // list must let go of the group before it is deleted.
        if (position) m_groups.RemoveAt(position);
        delete pGroup;
        throw;
    }
    return pGroup;
}

// A key created and deleted within the log: every record of it and of its sub-keys is
// deleted, together with their groups. The key's own group is among them.
void CRegLogParser::RemoveKeyGroups(CRegKeyGroup* pDeletedKey) {
    // This refers to a string inside pDeletedKey, which is compared with each group in the loop.
    // The key's own group is therefore deleted only after the loop.
    const CString& strKeyPath = pDeletedKey->GetUpperKeyPath();
    for (POSITION position = m_groups.GetHeadPosition(); position;) {
        // GetNext moves position on before the current node is removed, so the loop never
        // continues from a removed node.
        POSITION current = position;
        auto* pGroup = static_cast<CRegKeyGroup*>(m_groups.GetNext(position));
        if (!IsKeyOrSubKey(pGroup->GetUpperKeyPath(), strKeyPath)) continue;
        pGroup->DeleteMemberSections();
        RemoveGroup(current, pGroup);
        if (pGroup != pDeletedKey) delete pGroup;
    }
    delete pDeletedKey;
}

void CRegLogParser::RemoveGroup(POSITION position, CRegKeyGroup* pGroup) {
    m_groups.RemoveAt(position);
    m_groupIndex.RemoveKey(pGroup->GetUpperKeyPath());
    // Otherwise the next record would be compared with a destroyed group.
    if (g_hivlerCall.pLastFound == pGroup) g_hivlerCall.pLastFound = nullptr;
}
