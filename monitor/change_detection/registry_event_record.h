// The driver's registry event records (win32/registry_watch.h), as the monitor reads them.
#pragma once
#include <win32/registry_watch.h>
#include <win32/types.h>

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
