// Blocks come from malloc; the allocator remembers each block's size, so that GetSize
// and DidAlloc answer exactly and a foreign pointer handed to Free is left alone.
#include "shell32/shell_allocator.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "shell32/com_object.h"

namespace w95::shell {
namespace {

class TaskAllocator final : public IMalloc {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        return QueryOneInterface(this, IID_IMalloc, riid, ppvObject);
    }
    // The shell holds one reference for the life of the process, so the count never
    // reaches zero and the allocator is never deleted.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return m_references > 1 ? --m_references : 1; }

    void* STDMETHODCALLTYPE Alloc(SIZE_T cb) override {
        void* block = std::malloc(cb ? cb : 1);
        if (!block) return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sizes[block] = cb;
        return block;
    }
    void* STDMETHODCALLTYPE Realloc(void* pv, SIZE_T cb) override {
        if (!pv) return Alloc(cb);
        if (cb == 0) {
            Free(pv);
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        auto known = m_sizes.find(pv);
        if (known == m_sizes.end()) return nullptr;
        void* moved = std::realloc(pv, cb);
        if (!moved) return nullptr;  // the old block stays valid
        m_sizes.erase(known);
        m_sizes[moved] = cb;
        return moved;
    }
    void STDMETHODCALLTYPE Free(void* pv) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sizes.erase(pv)) std::free(pv);
    }
    SIZE_T STDMETHODCALLTYPE GetSize(void* pv) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto known = m_sizes.find(pv);
        return known == m_sizes.end() ? static_cast<SIZE_T>(-1) : known->second;
    }
    int STDMETHODCALLTYPE DidAlloc(void* pv) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sizes.count(pv) ? 1 : 0;
    }
    void STDMETHODCALLTYPE HeapMinimize() override {}

private:
    std::atomic<ULONG> m_references{1};
    std::mutex m_mutex;
    std::unordered_map<void*, SIZE_T> m_sizes;
};

}  // namespace

IMalloc& ShellAllocator() {
    // Never destroyed: lists may still be freed while the process ends.
    static TaskAllocator* allocator = new TaskAllocator;
    return *allocator;
}

}  // namespace w95::shell

extern "C" HRESULT WINAPI SHGetMalloc(LPMALLOC* ppMalloc) {
    if (!ppMalloc) return E_INVALIDARG;
    IMalloc& allocator = w95::shell::ShellAllocator();
    allocator.AddRef();
    *ppMalloc = &allocator;
    return S_OK;
}
