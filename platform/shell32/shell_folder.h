// The IShellFolder of every folder of the namespace, the desktop included: a folder is
// its file-system path ("" for the desktop).
#pragma once
#include <string>

#include "shell32/com_object.h"

namespace w95::shell {

class ShellFolder final : public ComObject<IShellFolder, IID_IShellFolder> {
public:
    explicit ShellFolder(std::string path) : m_path(std::move(path)) {}

    HRESULT STDMETHODCALLTYPE BindToObject(LPCITEMIDLIST pidl, void* pbcReserved, REFIID riid, void** ppvOut) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND hwndOwner, DWORD grfFlags, IEnumIDList** ppenumIDList) override;
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(LPCITEMIDLIST pidl, DWORD uFlags, LPSTRRET lpName) override;

private:
    const std::string m_path;
};

}  // namespace w95::shell
