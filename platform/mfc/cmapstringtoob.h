// A map from string keys to object pointers; keys are compared exactly. The map does
// not own the objects: whoever fills it deletes them.
#pragma once
#include "mfc/cobject.h"
#include "mfc/cstring.h"
#include "mfc/position.h"
#include "mfc/string_map.h"

class CMapStringToOb : public CObject {
public:
    typedef StringMap<CObject*>::Pair CPair;  // key and value of one entry

    explicit CMapStringToOb(int nBlockSize = 10);
    ~CMapStringToOb() override;

    int GetCount() const;
    BOOL IsEmpty() const;
    BOOL Lookup(LPCSTR key, CObject*& rValue) const;
    // Adds or replaces. Throws CMemoryException*.
    void SetAt(LPCSTR key, CObject* newValue);
    // The entry itself, or null; valid until it is removed.
    CPair* PLookup(LPCSTR key);
    const CPair* PLookup(LPCSTR key) const;
    BOOL RemoveKey(LPCSTR key);
    void RemoveAll();

    // Walks the entries in no particular order.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const;
    // The same walk over the entries themselves, copying nothing.
    CPair* PGetFirstAssoc();
    CPair* PGetNextAssoc(const CPair* pPair);

private:
    StringMap<CObject*> m_map;
};
