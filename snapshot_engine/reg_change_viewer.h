// CRegChangeViewer: lists a stored registry change log in the registry viewer's list
// box, one line per key and one per value record below it. The lines and their texts
// are carved in order from one pool as large as the log, released all at once with the
// viewer.
#pragma once
#include <win32/win32.h>

#include "anonymous_buffer.h"
#include "reg_change_reader.h"

// Set-up codes of the viewer, beside the reader's (REGLOG_ERROR_INDEX, ..._MEMORY).
#define REGVIEW_ERROR_FONTS 161
#define REGVIEW_ERROR_BITMAP 162
#define REGVIEW_ERROR_BRUSH 163
#define REGVIEW_ERROR_DIALOG 164
#define REGVIEW_ERROR_EMPTY_LOG 999  // the log file is empty

// Kinds and changes of a list line.
#define REGVIEW_KIND_KEY 0
#define REGVIEW_KIND_VALUE 1
#define REGVIEW_CHANGE_DELETED 1
#define REGVIEW_CHANGE_CREATED 2
#define REGVIEW_CHANGE_PLAIN 3

// The name shown for a key's unnamed value.
#define REGVIEW_DEFAULT_VALUE_NAME "Default"
// Data of any type but a string show this many characters of their hexadecimal form.
#define REGVIEW_NON_TEXT_CHARS 24

// One list line; each list entry's data points at one.
struct tagREGVIEW_ITEM {
    DWORD dwKind;    // REGVIEW_KIND_*
    LPSTR lpszName;  // the key path, or the value name
    DWORD dwChange;  // REGVIEW_CHANGE_*
    LPSTR lpszNew;   // new data, or null
    LPSTR lpszOld;   // old data, or null
};

class CRegChangeViewer : public CRegChangeReader {
public:
    explicit CRegChangeViewer(LPCSTR lpszLogFile);
    ~CRegChangeViewer() override;

    // Empties the list box and adds the log's lines to it; 0 when the walk failed or the
    // pool ran out (the lines added so far stay).
    int FillList(HWND hList);
    DWORD MaxPathLen() const { return m_dwMaxPathLen; }

protected:
    int OnKeyPath(LPCSTR lpszKeyPath) override;
    int OnValueDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnValueCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnValueChanged(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnKeyDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;
    int OnKeyCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) override;

private:
    // Pool memory, aligned for a line; null, with REGLOG_ERROR_MEMORY, when it ran out.
    LPVOID Carve(DWORD cbSize);
    LPSTR CarveText(LPCSTR lpszText);
    tagREGVIEW_ITEM* AddLine(DWORD dwKind, LPCSTR lpszName, DWORD dwChange, LPCSTR lpszNew, LPCSTR lpszOld);
    int AddValueLine(LPCSTR lpszRecord, DWORD dwChange, BOOL bNew, BOOL bOld);
    // Reads old or new data as text: all of a string, the start of anything else. Null
    // when the pool ran out.
    LPSTR CarveData(LPCSTR lpszRecord, LPCSTR lpszTypeKey, LPCSTR lpszDataKey);
    int MarkKeyLine(DWORD dwChange);

    CAnonymousBuffer m_pool;
    DWORD m_dwPoolUsed;
    HWND m_hList;
    tagREGVIEW_ITEM* m_pKeyLine;  // the line of the key being walked
    LPSTR m_pszDataText;          // room for one value's data as text
};
