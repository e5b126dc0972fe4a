/*
 * Walks a shell folder tree depth first and adds folder paths to a list box. Each call asks the
 * parent for its own folder's name, then binds the sub-folders and calls itself; a 0 from any
 * level ends the whole walk.
 */
#include "folder_gathering.h"

#include <cstring>

namespace {

void AddParsingName(const FolderGathering& gathering, IShellFolder* parent, LPCITEMIDLIST pidl) {
    STRRET name;
    if (FAILED(parent->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &name)) || name.uType != STRRET_CSTR) return;
    // A name without a backslash is not a full file-system path, so it is left out.
    if (std::strchr(name.cStr, '\\'))
        SendMessageA(gathering.hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.cStr));
}

}  // namespace

int GatherFolderTree(const FolderGathering& gathering, IShellFolder* parent, IShellFolder* folder, LPCITEMIDLIST pidl) {
    if (!folder || !pidl) return 0;
    AddParsingName(gathering, parent, pidl);
    IEnumIDList* children = nullptr;
    if (FAILED(folder->EnumObjects(gathering.hOwner, SHCONTF_FOLDERS, &children))) return 0;
    int result = 1;
    LPITEMIDLIST child = nullptr;
    // Testing result first means no further child is fetched, and so none leaks, after a failure.
    while (result && children->Next(1, &child, nullptr) == S_OK) {
        void* bound = nullptr;
        // A sub-folder that cannot be bound (gone since the listing) is skipped.
        if (SUCCEEDED(folder->BindToObject(child, nullptr, IID_IShellFolder, &bound))) {
            auto* subFolder = static_cast<IShellFolder*>(bound);
            result = GatherFolderTree(gathering, folder, subFolder, child);
            subFolder->Release();
        }
        gathering.pMalloc->Free(child);
    }
    children->Release();
    return result;
}
