// The IUnknown half of the shell's objects: an atomic reference count that deletes the
// object with its last reference, and QueryInterface for the one interface it offers.
#pragma once
#include <atomic>

#include <win32/shell.h>

namespace w95::shell {

// Answers IID_IUnknown and `offered` with `self` (adding a reference), else E_NOINTERFACE.
HRESULT QueryOneInterface(IUnknown* self, const IID& offered, REFIID riid, void** ppvObject);

template <class Interface, const IID& kOffered>
class ComObject : public Interface {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        return QueryOneInterface(this, kOffered, riid, ppvObject);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_references{1};
};

}  // namespace w95::shell
