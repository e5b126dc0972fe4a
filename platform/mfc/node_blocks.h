// Storage for the nodes of one list or map, carved from blocks of a fixed number of
// nodes, so that a collection that grows by many small entries makes few allocations.
// Freed nodes are kept for reuse; the blocks go back all at once.
#pragma once
#include <cstddef>

#include "mfc/afx_memory.h"

template <class Node>
class NodeBlocks {
public:
    explicit NodeBlocks(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 1) {}
    ~NodeBlocks() { FreeAll(); }
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;

    // Raw, suitably aligned storage for one node; throws CMemoryException*.
    void* Take() {
        if (!m_pFree) AddBlock();
        Slot* pSlot = m_pFree;
        m_pFree = pSlot->pNext;
        return pSlot->storage;
    }

    // Takes back the storage of a node that has been destroyed.
    void Give(void* pStorage) {
        Slot* pSlot = reinterpret_cast<Slot*>(pStorage);
        pSlot->pNext = m_pFree;
        m_pFree = pSlot;
    }

    // Frees every block; only when no node is alive any more.
    void FreeAll() {
        while (m_pBlocks) {
            Block* pNext = m_pBlocks->pNext;
            AfxFreeMemory(m_pBlocks);
            m_pBlocks = pNext;
        }
        m_pFree = nullptr;
    }

private:
    union Slot {
        Slot* pNext;
        alignas(Node) unsigned char storage[sizeof(Node)];
    };
    struct Block {
        Block* pNext;
    };
    static constexpr size_t kHeaderSize = (sizeof(Block) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);

    void AddBlock() {
        auto* pBytes = static_cast<unsigned char*>(AfxAllocMemory(kHeaderSize + sizeof(Slot) * m_nBlockSize));
        Block* pBlock = reinterpret_cast<Block*>(pBytes);
        pBlock->pNext = m_pBlocks;
        m_pBlocks = pBlock;
        Slot* pSlots = reinterpret_cast<Slot*>(pBytes + kHeaderSize);
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            pSlots[i].pNext = m_pFree;
            m_pFree = &pSlots[i];
        }
    }

    int m_nBlockSize;
    Block* m_pBlocks = nullptr;
    Slot* m_pFree = nullptr;
};
