/*
 * Hands out item lists from its own copy of the names, with m_next as a cursor that never passes
 * the end. Lists are built only when Next asks for them and then belong to the caller. Clone
 * copies both names and cursor, so the two enumerators move independently.
 */
#include "shell32/item_enumerator.h"

#include <new>

#include "shell32/item_id_list.h"
#include "shell32/shell_allocator.h"

namespace w95::shell {

HRESULT ItemEnumerator::Next(ULONG celt, LPITEMIDLIST* rgelt, ULONG* pceltFetched) {
    // For a single item the result code tells whether it was fetched; for more, only the count
    // can.
    if (!rgelt || (!pceltFetched && celt != 1)) return E_POINTER;
    ULONG fetched = 0;
    while (fetched < celt && m_next < m_names.size()) {
        LPITEMIDLIST item = MakeItemIdList({m_names[m_next]});
        if (!item) {
            // Give back what this call handed out: the caller sees no items.
            for (ULONG i = 0; i < fetched; ++i) ShellAllocator().Free(rgelt[i]);
            m_next -= fetched;
            if (pceltFetched) *pceltFetched = 0;
            return E_OUTOFMEMORY;
        }
        rgelt[fetched++] = item;
        ++m_next;
    }
    if (pceltFetched) *pceltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
}

HRESULT ItemEnumerator::Skip(ULONG celt) {
    size_t left = m_names.size() - m_next;
    // Comparing with what is left avoids an overflow in m_next + celt.
    if (celt > left) {
        m_next = m_names.size();
        return S_FALSE;
    }
    m_next += celt;
    return S_OK;
}

HRESULT ItemEnumerator::Reset() {
    m_next = 0;
    return S_OK;
}

HRESULT ItemEnumerator::Clone(IEnumIDList** ppenum) {
    if (!ppenum) return E_POINTER;
    *ppenum = new (std::nothrow) ItemEnumerator(m_names, m_next);
    return *ppenum ? S_OK : E_OUTOFMEMORY;
}

}  // namespace w95::shell
