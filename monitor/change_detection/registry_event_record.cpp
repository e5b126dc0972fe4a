/*
 * Reads numbers, texts and data out of one record in place, checking positions against its size;
 * ReadText and ReadData get their offset through GetField.
 */
#include "registry_event_record.h"

#include <cstring>

DWORD CRegistryEventRecord::GetField(DWORD dwPosition) const {
    DWORD dwValue = 0;
    // The size is tested first because the subtraction is unsigned: for a 2-byte record it would
    // wrap to 4294967294.
    if (m_cbRecord >= sizeof dwValue && dwPosition <= m_cbRecord - sizeof dwValue)
        std::memcpy(&dwValue, m_pRecord + dwPosition, sizeof dwValue);
    return dwValue;
}

BOOL CRegistryEventRecord::ReadText(DWORD dwPosition, LPCSTR* plpszText) const {
    *plpszText = nullptr;
    DWORD dwOffset = GetField(dwPosition);
    if (dwOffset == 0) return TRUE;
    if (dwOffset >= m_cbRecord || !std::memchr(m_pRecord + dwOffset, '\0', m_cbRecord - dwOffset)) return FALSE;
    *plpszText = reinterpret_cast<LPCSTR>(m_pRecord + dwOffset);
    return TRUE;
}

BOOL CRegistryEventRecord::ReadData(DWORD dwPosition, DWORD cbData, const BYTE** ppData) const {
    *ppData = nullptr;
    DWORD dwOffset = GetField(dwPosition);
    if (dwOffset == 0) return TRUE;
    // Comparing with the bytes left avoids the sum dwOffset + cbData, which could overflow.
    if (dwOffset > m_cbRecord || cbData > m_cbRecord - dwOffset) return FALSE;
    *ppData = m_pRecord + dwOffset;
    return TRUE;
}
