/*
 * Keeps the section names of one value's modifications in the order they were added.
 */
#include "value_record_list.h"

CValueRecordList::CValueRecordList() : m_records(10) {
}

CValueRecordList::~CValueRecordList() = default;

void CValueRecordList::AddRecord(LPCSTR lpszSection) {
    m_records.AddTail(lpszSection);
}
