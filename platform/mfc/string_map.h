// The hash table behind CMapStringToString and CMapStringToOb. Keys are compared
// exactly. The table grows with its contents, so a lookup stays cheap however many
// keys it holds. A POSITION is an entry: a walk may remove the entry it has just
// passed, but adding a key during a walk starts the order anew.
#pragma once
#include <cstring>
#include <new>

#include "mfc/afx_memory.h"
#include "mfc/cstring.h"
#include "mfc/node_blocks.h"
#include "mfc/position.h"

template <class VALUE>
class StringMap {
public:
    // An entry, as the P-functions hand it out without copying anything.
    struct Pair {
        const CString key;
        VALUE value;
    };

    explicit StringMap(int nBlockSize) : m_assocs(nBlockSize) {}
    ~StringMap() { RemoveAll(); }
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(LPCSTR key, VALUE& rValue) const {
        Assoc* pAssoc = Find(key, HashKey(key));
        if (!pAssoc) return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    Pair* PLookup(LPCSTR key) const { return Find(key, HashKey(key)); }

    // Adds or replaces; throws CMemoryException*, leaving the map as it was.
    void SetAt(LPCSTR key, const VALUE& newValue) {
        UINT nHash = HashKey(key);
        if (Assoc* pAssoc = Find(key, nHash)) {
            pAssoc->value = newValue;
            return;
        }
        if (m_nCount >= static_cast<int>(m_nBuckets)) Grow();
        void* pStorage = m_assocs.Take();
        Assoc* pAssoc;
        try {
            pAssoc = new (pStorage) Assoc{{CString(key), newValue}, nullptr, nHash};
        } catch (...) {
            m_assocs.Give(pStorage);
            throw;
        }
        Assoc*& rBucket = m_ppBuckets[nHash & (m_nBuckets - 1)];
        pAssoc->pNext = rBucket;
        rBucket = pAssoc;
        ++m_nCount;
    }

    BOOL RemoveKey(LPCSTR key) {
        if (!m_ppBuckets) return FALSE;
        UINT nHash = HashKey(key);
        for (Assoc** ppLink = &m_ppBuckets[nHash & (m_nBuckets - 1)]; *ppLink; ppLink = &(*ppLink)->pNext) {
            Assoc* pAssoc = *ppLink;
            if (pAssoc->nHash == nHash && pAssoc->key == key) {
                *ppLink = pAssoc->pNext;
                Destroy(pAssoc);
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }

    void RemoveAll() {
        for (UINT i = 0; i < m_nBuckets; ++i) {
            for (Assoc* pAssoc = m_ppBuckets[i]; pAssoc;) {
                Assoc* pNext = pAssoc->pNext;
                Destroy(pAssoc);
                pAssoc = pNext;
            }
        }
        AfxFreeMemory(m_ppBuckets);
        m_ppBuckets = nullptr;
        m_nBuckets = 0;
        m_nCount = 0;
        m_assocs.FreeAll();
    }

    POSITION GetStartPosition() const { return ToPosition(FirstFrom(0)); }

    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, VALUE& rValue) const {
        Assoc* pAssoc = reinterpret_cast<Assoc*>(rNextPosition);
        rKey = pAssoc->key;
        rValue = pAssoc->value;
        rNextPosition = ToPosition(Next(pAssoc));
    }

    // The same walk without copies (so it cannot run out of memory).
    Pair* PGetFirstAssoc() const { return FirstFrom(0); }
    Pair* PGetNextAssoc(const Pair* pPair) const { return Next(static_cast<const Assoc*>(pPair)); }

private:
    struct Assoc : Pair {
        Assoc* pNext;
        UINT nHash;
    };
    static constexpr UINT kInitialBuckets = 16;  // a power of two, as every size is

    static UINT HashKey(LPCSTR key) {
        // FNV-1a over the bytes of the key.
        UINT nHash = 2166136261u;
        for (const char* p = key ? key : ""; *p; ++p) nHash = (nHash ^ static_cast<unsigned char>(*p)) * 16777619u;
        return nHash;
    }

    static POSITION ToPosition(Assoc* pAssoc) { return reinterpret_cast<POSITION>(pAssoc); }

    Assoc* Find(LPCSTR key, UINT nHash) const {
        if (!m_ppBuckets) return nullptr;
        for (Assoc* pAssoc = m_ppBuckets[nHash & (m_nBuckets - 1)]; pAssoc; pAssoc = pAssoc->pNext)
            if (pAssoc->nHash == nHash && pAssoc->key == key) return pAssoc;
        return nullptr;
    }

    Assoc* Next(const Assoc* pAssoc) const {
        return pAssoc->pNext ? pAssoc->pNext : FirstFrom((pAssoc->nHash & (m_nBuckets - 1)) + 1);
    }

    Assoc* FirstFrom(UINT nBucket) const {
        for (; nBucket < m_nBuckets; ++nBucket)
            if (m_ppBuckets[nBucket]) return m_ppBuckets[nBucket];
        return nullptr;
    }

    // Doubles the bucket table (or makes the first one) and moves every entry over.
    void Grow() {
        UINT nNewBuckets = m_nBuckets ? m_nBuckets * 2 : kInitialBuckets;
        auto** ppNew = static_cast<Assoc**>(AfxAllocMemory(sizeof(Assoc*) * nNewBuckets));
        std::memset(ppNew, 0, sizeof(Assoc*) * nNewBuckets);
        for (UINT i = 0; i < m_nBuckets; ++i) {
            for (Assoc* pAssoc = m_ppBuckets[i]; pAssoc;) {
                Assoc* pNext = pAssoc->pNext;
                Assoc*& rBucket = ppNew[pAssoc->nHash & (nNewBuckets - 1)];
                pAssoc->pNext = rBucket;
                rBucket = pAssoc;
                pAssoc = pNext;
            }
        }
        AfxFreeMemory(m_ppBuckets);
        m_ppBuckets = ppNew;
        m_nBuckets = nNewBuckets;
    }

    void Destroy(Assoc* pAssoc) {
        pAssoc->~Assoc();
        m_assocs.Give(pAssoc);
    }

    Assoc** m_ppBuckets = nullptr;
    UINT m_nBuckets = 0;
    int m_nCount = 0;
    NodeBlocks<Assoc> m_assocs;
};
