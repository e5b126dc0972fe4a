/*
 * Holds CString objects in raw storage from AfxAllocMemory, constructing and destroying them by
 * hand. Places below m_nSize hold live strings, and those from there up to m_nMaxSize are bare
 * memory. Reserve moves the strings to larger storage, which ends the validity of references to
 * elements.
 */
#include "mfc/cstringarray.h"

#include <climits>
#include <cstdint>
#include <new>
#include <utility>

#include "mfc/afx_memory.h"
#include "mfc/cmemoryexception.h"

CStringArray::CStringArray() = default;

CStringArray::~CStringArray() {
    RemoveAll();
}

void CStringArray::SetSize(int nNewSize, int nGrowBy) {
    if (nGrowBy > 0) m_nGrowBy = nGrowBy;
    if (nNewSize < 0) nNewSize = 0;
    if (nNewSize > m_nSize) {
        // Reserve may throw, so it comes before any change to the elements; the empty constructor
        // that follows cannot.
        Reserve(nNewSize);
        for (int i = m_nSize; i < nNewSize; ++i) new (&m_pData[i]) CString();
    } else {
        // Shrinking destroys the surplus strings but keeps the storage for later growth.
        for (int i = nNewSize; i < m_nSize; ++i) m_pData[i].~CString();
    }
    m_nSize = nNewSize;
}

// Unlike SetSize(0), this also gives back the storage. The growth step stays.
void CStringArray::RemoveAll() {
    for (int i = 0; i < m_nSize; ++i) m_pData[i].~CString();
    AfxFreeMemory(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

void CStringArray::SetAt(int nIndex, LPCSTR newElement) {
    m_pData[nIndex] = newElement;
}

int CStringArray::Add(LPCSTR newElement) {
    // Copied first: the new text may be an element that the growth moves.
    CString element(newElement);
    Reserve(m_nSize + 1);
    new (&m_pData[m_nSize]) CString(std::move(element));
    return m_nSize++;
}

// With 5 elements, RemoveAt(1, 2) moves elements 3 and 4 to places 1 and 2, destroys places 3 and
// 4, and leaves 3.
void CStringArray::RemoveAt(int nIndex, int nCount) {
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize) return;
    if (nCount > m_nSize - nIndex) nCount = m_nSize - nIndex;
    for (int i = nIndex; i + nCount < m_nSize; ++i) m_pData[i] = std::move(m_pData[i + nCount]);
    for (int i = m_nSize - nCount; i < m_nSize; ++i) m_pData[i].~CString();
    m_nSize -= nCount;
}

// With the default step of 4, repeated Add calls give capacities 4, 8, 12, 18 and 27, since half
// the capacity takes over once it reaches the step.
void CStringArray::Reserve(int nNeeded) {
    if (nNeeded <= m_nMaxSize) return;
    int nStep = m_nGrowBy > m_nMaxSize / 2 ? m_nGrowBy : m_nMaxSize / 2;
    int nNewMax = m_nMaxSize > INT_MAX - nStep ? INT_MAX : m_nMaxSize + nStep;
    if (nNewMax < nNeeded) nNewMax = nNeeded;
    if (static_cast<size_t>(nNewMax) > SIZE_MAX / sizeof(CString)) AfxThrowMemoryException();
    auto* pNew = static_cast<CString*>(AfxAllocMemory(sizeof(CString) * static_cast<size_t>(nNewMax)));
    // Moving a CString cannot throw, so once the allocation has succeeded the transfer cannot stop
    // halfway.
    for (int i = 0; i < m_nSize; ++i) {
        new (&pNew[i]) CString(std::move(m_pData[i]));
        m_pData[i].~CString();
    }
    AfxFreeMemory(m_pData);
    m_pData = pNew;
    m_nMaxSize = nNewMax;
}
