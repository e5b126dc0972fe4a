// The MV records of one value name within a key group, in log order.
#pragma once
#include "mfc/cobject.h"
#include "mfc/cstringlist.h"

class CValueRecordList : public CObject {
public:
    CValueRecordList();
    ~CValueRecordList() override;

    // Throws CMemoryException*.
    void AddRecord(LPCSTR lpszSection);
    const CStringList& GetRecords() const { return m_records; }

private:
    CStringList m_records;
};
