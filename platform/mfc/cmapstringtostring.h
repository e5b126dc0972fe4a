// A map from string keys to string values; keys are compared exactly.
#pragma once
#include "mfc/cobject.h"
#include "mfc/cstring.h"
#include "mfc/position.h"
#include "mfc/string_map.h"

class CMapStringToString : public CObject {
public:
    typedef StringMap<CString>::Pair CPair;  // key and value of one entry

    explicit CMapStringToString(int nBlockSize = 10);
    ~CMapStringToString() override;

    int GetCount() const;
    BOOL IsEmpty() const;
    BOOL Lookup(LPCSTR key, CString& rValue) const;
    // Adds or replaces. Throws CMemoryException*.
    void SetAt(LPCSTR key, LPCSTR newValue);
    // The entry itself, or null; valid until it is removed.
    CPair* PLookup(LPCSTR key);
    const CPair* PLookup(LPCSTR key) const;
    BOOL RemoveKey(LPCSTR key);
    void RemoveAll();

    // Walks the entries in no particular order.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;
    // The same walk over the entries themselves, copying nothing.
    CPair* PGetFirstAssoc();
    CPair* PGetNextAssoc(const CPair* pPair);

private:
    StringMap<CString> m_map;
};
