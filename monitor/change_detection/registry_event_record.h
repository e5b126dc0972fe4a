// The driver's registry event records, as the monitor reads them. Every field is a 32-bit
// little-endian number at a fixed position; "offset" fields count bytes from the start
// of the record to data inside it, 0 meaning absent, and texts end in a zero.
#pragma once
#include <win32/types.h>

// Event codes (position 0).
#define REG_EVENT_OPEN 10
#define REG_EVENT_CREATE 11
#define REG_EVENT_DELETE 12
#define REG_EVENT_CLOSE 13
#define REG_EVENT_SETVAL 14       // a text value set through the old one-string call
#define REG_EVENT_SETVALEX 15
#define REG_EVENT_DELETEVALUE 16
#define REG_EVENT_DYNDATA_KEY 17  // a key of HKEY_DYN_DATA

// Field positions. The meaning of a position depends on the event code.
#define REG_EVENT_CODE 0
#define REG_EVENT_KEY 4             // the parent key (Open, Create, Delete) or the key
#define REG_EVENT_NAME 8            // offset of the subkey name or of the value name
#define REG_EVENT_NEW_KEY 12        // Open, Create
#define REG_EVENT_OLD_TEXT 12       // SetVal: offset
#define REG_EVENT_NEW_TEXT 16       // SetVal: offset
#define REG_EVENT_OLD_TYPE 12       // SetValEx, DeleteValue
#define REG_EVENT_OLD_LENGTH 16     // SetValEx, DeleteValue
#define REG_EVENT_OLD_DATA 20       // SetValEx, DeleteValue: offset
#define REG_EVENT_NEW_TYPE 24       // SetValEx
#define REG_EVENT_NEW_LENGTH 28     // SetValEx
#define REG_EVENT_NEW_DATA 32       // SetValEx: offset

// A record seen through its extent, so that a damaged record cannot make the reader
// stray outside it: fields beyond it read as 0, and texts or data that do not lie
// wholly inside it are refused.
class CRegistryEventRecord {
public:
    CRegistryEventRecord(const BYTE* pRecord, DWORD cbRecord) : m_pRecord(pRecord), m_cbRecord(cbRecord) {}

    // The field at a position, 0 when it lies beyond the record.
    DWORD GetField(DWORD dwPosition) const;
    // The text that the offset field at dwPosition points at, null when the offset is 0.
    // FALSE when the text does not end inside the record.
    BOOL ReadText(DWORD dwPosition, LPCSTR* plpszText) const;
    // The cbData bytes that the offset field at dwPosition points at, null when the
    // offset is 0. FALSE when they do not lie inside the record.
    BOOL ReadData(DWORD dwPosition, DWORD cbData, const BYTE** ppData) const;

private:
    const BYTE* m_pRecord;
    DWORD m_cbRecord;
};
