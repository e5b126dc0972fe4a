/*
 * A doubly linked list whose nodes sit in the vector m_nodes and are named by position, the index
 * plus one, so that 0 can mean no element. Order comes from the dwPrev and dwNext links alone,
 * because RemoveAt puts a position into m_freePositions and AddTail uses it again. An element is
 * either a plain value or the address of a heap copy that the list owns until it is removed.
 */
#include "GenList.h"

#include <cstring>
#include <new>

#include <win32/kernel.h>

CGenList::CGenList() : m_dwHead(0), m_dwTail(0), m_nCount(0) {
}

CGenList::~CGenList() {
    RemoveAll();
}

// With uSize above 0, dwValue is the address of the data to copy; with 0 it is stored as it is.
// The result is the new position, or 0 when memory runs out.
DWORD CGenList::AddTail(DWORD_PTR dwValue, UINT uSize) {
    DWORD_PTR dwElement = dwValue;
    if (uSize > 0) {
        void* copy = HeapAlloc(GetProcessHeap(), 0, uSize);
        if (!copy) return 0;
        std::memcpy(copy, reinterpret_cast<const void*>(dwValue), uSize);
        dwElement = reinterpret_cast<DWORD_PTR>(copy);
    }
    DWORD dwPos = 0;
    try {
        // Room for the position in the free list is made now, so RemoveAt cannot fail.
        m_freePositions.reserve(m_nodes.size() + 1);
        // Five nodes with none free give position 6. If position 2 was freed before, the new
        // element gets 2 although it stands last in the list.
        if (m_freePositions.empty()) {
            m_nodes.push_back(Node());
            dwPos = static_cast<DWORD>(m_nodes.size());
        } else {
            dwPos = m_freePositions.back();
            m_freePositions.pop_back();
        }
    } catch (const std::bad_alloc&) {
        // The copy is not linked into the list yet, so RemoveAll would never free it.
        if (uSize > 0) HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(dwElement));
        return 0;
    }
    m_nodes[dwPos - 1] = Node{dwElement, uSize > 0, true, m_dwTail, 0};
    if (m_dwTail)
        m_nodes[m_dwTail - 1].dwNext = dwPos;
    else
        m_dwHead = dwPos;
    m_dwTail = dwPos;
    ++m_nCount;
    return dwPos;
}

DWORD CGenList::GetHeadPosition() const {
    return m_dwHead;
}

DWORD CGenList::GetTailPosition() const {
    return m_dwTail;
}

// Returns the element at *pdwPos and moves on to the following one, to 0 after the last. A stored
// value may itself be 0, so a loop should test the position and not the result.
DWORD_PTR CGenList::GetNext(DWORD* pdwPos) const {
    const Node* node = pdwPos ? NodeAt(*pdwPos) : nullptr;
    if (!node) return 0;
    *pdwPos = node->dwNext;
    return node->dwValue;
}

DWORD_PTR CGenList::GetPrev(DWORD* pdwPos) const {
    const Node* node = pdwPos ? NodeAt(*pdwPos) : nullptr;
    if (!node) return 0;
    *pdwPos = node->dwPrev;
    return node->dwValue;
}

DWORD_PTR CGenList::GetAt(DWORD dwPos) const {
    const Node* node = NodeAt(dwPos);
    return node ? node->dwValue : 0;
}

// Counts from 0 along the links, so the time grows with the list; -1 means the position is not in
// it.
int CGenList::GetIndex(DWORD dwPos) const {
    int nIndex = 0;
    for (DWORD dwWalk = m_dwHead; dwWalk; dwWalk = m_nodes[dwWalk - 1].dwNext, ++nIndex)
        if (dwWalk == dwPos) return nIndex;
    return -1;
}

// With bFreeCopy zero the heap copy passes to the caller, who must have fetched its address
// beforehand, because the node is cleared here. The position may later name another element.
int CGenList::RemoveAt(DWORD dwPos, int bFreeCopy) {
    Node* node = NodeAt(dwPos);
    if (!node) return 0;
    if (node->dwPrev)
        m_nodes[node->dwPrev - 1].dwNext = node->dwNext;
    else
        m_dwHead = node->dwNext;
    if (node->dwNext)
        m_nodes[node->dwNext - 1].dwPrev = node->dwPrev;
    else
        m_dwTail = node->dwPrev;
    if (node->bCopy && bFreeCopy) HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(node->dwValue));
    *node = Node();
    m_freePositions.push_back(dwPos);
    --m_nCount;
    return 1;
}

void CGenList::RemoveAll() {
    // Goes through the slots rather than the links; a copy released or handed over by RemoveAt is
    // no longer in use here.
    for (const Node& node : m_nodes)
        if (node.bInUse && node.bCopy) HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(node.dwValue));
    m_nodes.clear();
    m_freePositions.clear();
    m_dwHead = m_dwTail = 0;
    m_nCount = 0;
}

// A compare function answers 0 for a match and receives the element first. Without one the stored
// values are compared, which for copies means their addresses. Passing the last result as
// dwStartAfter finds the next match; a start that is not in the list finds nothing.
DWORD CGenList::FindPos(DWORD_PTR dwValue, DWORD dwFlag, COMPAREPROC pfnCompare, DWORD dwStartAfter) const {
    DWORD dwPos = m_dwHead;
    if (dwStartAfter) {
        const Node* start = NodeAt(dwStartAfter);
        dwPos = start ? start->dwNext : 0;
    }
    for (; dwPos; dwPos = m_nodes[dwPos - 1].dwNext) {
        DWORD_PTR dwElement = m_nodes[dwPos - 1].dwValue;
        if (pfnCompare ? pfnCompare(dwElement, dwValue, dwFlag) == 0 : dwElement == dwValue) return dwPos;
    }
    return 0;
}

// The pointer holds only until m_nodes grows or is cleared, so callers keep positions instead.
const CGenList::Node* CGenList::NodeAt(DWORD dwPos) const {
    if (dwPos == 0 || dwPos > m_nodes.size() || !m_nodes[dwPos - 1].bInUse) return nullptr;
    return &m_nodes[dwPos - 1];
}

CGenList::Node* CGenList::NodeAt(DWORD dwPos) {
    return const_cast<Node*>(static_cast<const CGenList*>(this)->NodeAt(dwPos));
}
