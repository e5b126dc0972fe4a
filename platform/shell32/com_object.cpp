/*
 * Answers QueryInterface for objects with one interface besides IUnknown: a match costs one
 * reference, a mismatch stores null.
 */
#include "shell32/com_object.h"

namespace w95::shell {

HRESULT QueryOneInterface(IUnknown* self, const IID& offered, REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, offered)) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    self->AddRef();
    *ppvObject = self;
    return S_OK;
}

}  // namespace w95::shell
