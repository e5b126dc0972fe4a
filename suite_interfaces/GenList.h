// DATBOX32: a doubly linked list of pointer-sized values, or of copies of small records.
//
// AddTail(value, 0) stores the value itself (a number, or a pointer the caller owns);
// AddTail(address, size) stores a copy of the size bytes at the address, which the list
// owns, and the element is the copy's address. Positions are opaque non-zero 32-bit
// numbers, 0 meaning none; a position stays valid until its own element is removed, so
// a walk may remove the element it has just passed:
//
//   DWORD pos = list.GetHeadPosition();
//   while (pos) {
//       DWORD here = pos;
//       CThing* thing = (CThing*)list.GetNext(&pos);
//       if (IsDone(thing)) list.RemoveAt(here, 1);
//   }
#pragma once
#include <vector>

#include <win32/types.h>

class CGenList {
public:
    // Answers 0 when the element equals the value (as memcmp does). dwFlag is the value
    // the caller gave FindPos.
    typedef int (*COMPAREPROC)(DWORD_PTR dwElement, DWORD_PTR dwValue, DWORD dwFlag);

    CGenList();
    ~CGenList();
    CGenList(const CGenList&) = delete;
    CGenList& operator=(const CGenList&) = delete;

    // The new element's position, 0 when there is no memory for it.
    DWORD AddTail(DWORD_PTR dwValue, UINT uSize);
    DWORD GetHeadPosition() const;
    DWORD GetTailPosition() const;
    // The element at *pdwPos; *pdwPos moves to the next (previous) element, 0 past the
    // end. 0 when *pdwPos is 0 or no position of this list.
    DWORD_PTR GetNext(DWORD* pdwPos) const;
    DWORD_PTR GetPrev(DWORD* pdwPos) const;
    DWORD_PTR GetAt(DWORD dwPos) const;
    // Zero-based index of the element at dwPos, -1 when dwPos is no position of the list.
    int GetIndex(DWORD dwPos) const;
    int GetCount() const { return m_nCount; }
    int IsEmpty() const { return m_nCount == 0; }
    // Removes the element at dwPos. A record copy is freed when bFreeCopy is non-zero;
    // otherwise it passes to the caller (who read its address with GetAt) and is freed
    // with HeapFree(GetProcessHeap(), 0, copy). Values are never freed.
    int RemoveAt(DWORD dwPos, int bFreeCopy);
    // Removes every element and frees every record copy.
    void RemoveAll();
    // The position of the first element after dwStartAfter (0: from the head) that
    // pfnCompare(element, dwValue, dwFlag) calls equal, 0 when none. Without a compare
    // function an element equals the value when they are the same number.
    DWORD FindPos(DWORD_PTR dwValue, DWORD dwFlag, COMPAREPROC pfnCompare, DWORD dwStartAfter) const;

private:
    struct Node {
        DWORD_PTR dwValue;
        bool bCopy;  // dwValue is the address of a copy the list owns
        bool bInUse;
        DWORD dwPrev;
        DWORD dwNext;
    };

    const Node* NodeAt(DWORD dwPos) const;
    Node* NodeAt(DWORD dwPos);

    std::vector<Node> m_nodes;  // position n is m_nodes[n - 1]
    std::vector<DWORD> m_freePositions;
    DWORD m_dwHead;
    DWORD m_dwTail;
    int m_nCount;
};
