// The shell's folder interfaces (SHELL32.DLL): the task allocator, the desktop folder,
// the special folder Programs and item ID lists, as small COM-style interfaces.
//
// The namespace is the machine's file system: the desktop folder is its root, its items
// are the drives ("C:\"), and every other item is one file or folder name below its
// parent. An item ID list is a run of SHITEMIDs, each `cb` bytes long (cb included),
// ended by a cb of 0; an item holds its name, NUL-terminated. Lists handed out by the
// shell are allocated with the shell allocator (SHGetMalloc), which frees them.
//
// Interfaces count references: every pointer handed out carries one reference, which
// the receiver gives back with Release; an object is deleted when its last reference goes.
// The allocator of SHGetMalloc lives as long as the process.
#pragma once
#include <cstring>

#include "types.h"

typedef LONG HRESULT;

#define S_OK ((HRESULT)0L)
#define S_FALSE ((HRESULT)1L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

inline HRESULT HRESULT_FROM_WIN32(DWORD error) {
    return error == 0 ? S_OK : static_cast<HRESULT>((error & 0x0000FFFF) | 0x80070000);
}

#define STDMETHODCALLTYPE

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID, IID, CLSID;
typedef const IID& REFIID;

inline bool IsEqualGUID(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
#define IsEqualIID IsEqualGUID

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellFolder = {0x000214E6, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumIDList = {0x000214F2, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

#pragma pack(push, 1)
typedef struct _SHITEMID {
    USHORT cb;
    BYTE abID[1];
} SHITEMID, *LPSHITEMID;
typedef const SHITEMID* LPCSHITEMID;

typedef struct _ITEMIDLIST {
    SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
#pragma pack(pop)

// A returned name. This shell always answers with STRRET_CSTR.
#define STRRET_WSTR 0x0000
#define STRRET_OFFSET 0x0001
#define STRRET_CSTR 0x0002

typedef struct _STRRET {
    UINT uType;
    union {
        wchar_t* pOleStr;
        UINT uOffset;
        char cStr[MAX_PATH];
    };
} STRRET, *LPSTRRET;

// EnumObjects: what to list. Hidden items only with SHCONTF_INCLUDEHIDDEN.
#define SHCONTF_FOLDERS 0x0020
#define SHCONTF_NONFOLDERS 0x0040
#define SHCONTF_INCLUDEHIDDEN 0x0080

// GetDisplayNameOf: the name of the last item (SHGDN_NORMAL, SHGDN_INFOLDER) or, with
// SHGDN_FORPARSING alone, the full file-system path of the item.
#define SHGDN_NORMAL 0x0000
#define SHGDN_INFOLDER 0x0001
#define SHGDN_FORPARSING 0x8000

// SHGetSpecialFolderLocation: only the Programs folder of the Start menu.
#define CSIDL_PROGRAMS 0x0002

struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
typedef IUnknown* LPUNKNOWN;

struct IMalloc : IUnknown {
    virtual void* STDMETHODCALLTYPE Alloc(SIZE_T cb) = 0;
    virtual void* STDMETHODCALLTYPE Realloc(void* pv, SIZE_T cb) = 0;
    virtual void STDMETHODCALLTYPE Free(void* pv) = 0;
    // The size of a block of this allocator, (SIZE_T)-1 for any other pointer.
    virtual SIZE_T STDMETHODCALLTYPE GetSize(void* pv) = 0;
    // 1 for a block of this allocator, 0 otherwise.
    virtual int STDMETHODCALLTYPE DidAlloc(void* pv) = 0;
    virtual void STDMETHODCALLTYPE HeapMinimize() = 0;
};
typedef IMalloc* LPMALLOC;

// Hands out one single-item list per item, allocated with the shell allocator.
struct IEnumIDList : IUnknown {
    // S_OK when all celt were fetched, S_FALSE when fewer (pceltFetched may be null for celt 1).
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, LPITEMIDLIST* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumIDList** ppenum) = 0;
};
typedef IEnumIDList* LPENUMIDLIST;

// A folder of the namespace. Item lists are relative to the folder and may be several
// items deep. The items of a folder are listed in name order, without regard to case.
struct IShellFolder : IUnknown {
    // The folder an item list leads to; pbcReserved must be null; riid IID_IShellFolder
    // (or IID_IUnknown). Fails with the file system's error when there is no such folder.
    virtual HRESULT STDMETHODCALLTYPE BindToObject(LPCITEMIDLIST pidl, void* pbcReserved, REFIID riid,
                                                   void** ppvOut) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumObjects(HWND hwndOwner, DWORD grfFlags, IEnumIDList** ppenumIDList) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayNameOf(LPCITEMIDLIST pidl, DWORD uFlags, LPSTRRET lpName) = 0;
};
typedef IShellFolder* LPSHELLFOLDER;

extern "C" {
HRESULT WINAPI SHGetMalloc(LPMALLOC* ppMalloc);
HRESULT WINAPI SHGetDesktopFolder(LPSHELLFOLDER* ppshf);
// The absolute item list (relative to the desktop) of an existing special folder, with
// the names as the file system spells them.
HRESULT WINAPI SHGetSpecialFolderLocation(HWND hwndOwner, int nFolder, LPITEMIDLIST* ppidl);
// The file-system path of an absolute item list into a buffer of MAX_PATH characters;
// FALSE (and "") for the desktop itself or a path that does not fit.
BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath);
}
