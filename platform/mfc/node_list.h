// The doubly linked list behind CObList and CStringList. A POSITION is a node, so it
// stays valid until that node is removed: a walk may remove the entry it has just
// passed.
#pragma once
#include <new>
#include <utility>

#include "mfc/node_blocks.h"
#include "mfc/position.h"

template <class T>
class NodeList {
public:
    explicit NodeList(int nBlockSize) : m_nodes(nBlockSize) {}
    ~NodeList() { RemoveAll(); }
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }

    T& GetNext(POSITION& rPosition) const {
        Node* pNode = ToNode(rPosition);
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    T& GetAt(POSITION position) const { return ToNode(position)->data; }

    // Throws CMemoryException*; the list is unchanged then.
    template <class U>
    POSITION AddTail(U&& value) {
        void* pStorage = m_nodes.Take();
        Node* pNode;
        try {
            pNode = new (pStorage) Node{m_pTail, nullptr, T(std::forward<U>(value))};
        } catch (...) {
            m_nodes.Give(pStorage);
            throw;
        }
        (m_pTail ? m_pTail->pNext : m_pHead) = pNode;
        m_pTail = pNode;
        ++m_nCount;
        return ToPosition(pNode);
    }

    void RemoveAt(POSITION position) {
        Node* pNode = ToNode(position);
        (pNode->pPrev ? pNode->pPrev->pNext : m_pHead) = pNode->pNext;
        (pNode->pNext ? pNode->pNext->pPrev : m_pTail) = pNode->pPrev;
        Destroy(pNode);
        if (--m_nCount == 0) m_nodes.FreeAll();
    }

    // The first entry equal to value after startAfter (from the head when null).
    template <class U>
    POSITION Find(const U& value, POSITION startAfter) const {
        Node* pNode = startAfter ? ToNode(startAfter)->pNext : m_pHead;
        for (; pNode; pNode = pNode->pNext)
            if (pNode->data == value) return ToPosition(pNode);
        return nullptr;
    }

    void RemoveAll() {
        for (Node* pNode = m_pHead; pNode;) {
            Node* pNext = pNode->pNext;
            Destroy(pNode);
            pNode = pNext;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
        m_nodes.FreeAll();
    }

private:
    struct Node {
        Node* pPrev;
        Node* pNext;
        T data;
    };

    static POSITION ToPosition(Node* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static Node* ToNode(POSITION position) { return reinterpret_cast<Node*>(position); }

    void Destroy(Node* pNode) {
        pNode->~Node();
        m_nodes.Give(pNode);
    }

    NodeBlocks<Node> m_nodes;
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};
