// A growable array of strings. SetSize's growth step is the least number of places
// added when the array must grow; a large array grows by half its size instead, so
// that a run of Add calls stays linear.
#pragma once
#include "mfc/cobject.h"
#include "mfc/cstring.h"

class CStringArray : public CObject {
public:
    CStringArray();
    ~CStringArray() override;

    int GetSize() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    // New places hold empty strings. A growth step of -1 keeps the current one.
    // Throws CMemoryException*.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void RemoveAll();

    const CString& GetAt(int nIndex) const { return m_pData[nIndex]; }
    CString& ElementAt(int nIndex) { return m_pData[nIndex]; }
    const CString& operator[](int nIndex) const { return m_pData[nIndex]; }
    CString& operator[](int nIndex) { return m_pData[nIndex]; }
    void SetAt(int nIndex, LPCSTR newElement);

    // Appends and answers the new element's index. Throws CMemoryException*.
    int Add(LPCSTR newElement);
    // Removes nCount elements from nIndex on; the later ones move up.
    void RemoveAt(int nIndex, int nCount = 1);

private:
    // Makes room for nNeeded elements; throws before changing anything.
    void Reserve(int nNeeded);

    CString* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 4;
};
