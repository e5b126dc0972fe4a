/*
 * Turns a type code into a new component on the heap. Because of std::nothrow, running out of
 * memory gives a null pointer just as an unknown code does, so callers need one test for both;
 * only the unknown code shows a box.
 */
#include "component_factory.h"

#include <new>

#include <win32/win32.h>

#include "binary_component.h"
#include "component_errors.h"
#include "ini_component.h"
#include "registry_component.h"
#include "text_component.h"

CSnapshotComponent* CreateSnapshotComponent(WORD wObjectType, LPCSTR lpszDataDirectory, int bStartOfGroup) {
    switch (wObjectType) {
    case COMP_TYPE_TEXT: return new (std::nothrow) CTextComponent(lpszDataDirectory, bStartOfGroup);
    case COMP_TYPE_INI: return new (std::nothrow) CIniComponent(lpszDataDirectory, bStartOfGroup);
    case COMP_TYPE_BINARY: return new (std::nothrow) CBinaryComponent(lpszDataDirectory, bStartOfGroup);
    case COMP_TYPE_REGISTRY: return new (std::nothrow) CRegistryComponent(lpszDataDirectory, bStartOfGroup);
    default:
        MessageBoxA(nullptr, "Invalid Object Type in Creating Snapshot Component", "Fatal Error", MB_OK);
        return nullptr;
    }
}
