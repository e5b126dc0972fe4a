// The IEnumIDList of EnumObjects: a fixed list of item names, taken when the
// enumeration began, handed out as single-item lists.
#pragma once
#include <string>
#include <vector>

#include "shell32/com_object.h"

namespace w95::shell {

class ItemEnumerator final : public ComObject<IEnumIDList, IID_IEnumIDList> {
public:
    explicit ItemEnumerator(std::vector<std::string> names, size_t next = 0)
        : m_names(std::move(names)), m_next(next) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG celt, LPITEMIDLIST* rgelt, ULONG* pceltFetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList** ppenum) override;

private:
    const std::vector<std::string> m_names;
    size_t m_next;
};

}  // namespace w95::shell
