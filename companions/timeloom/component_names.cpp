/*
 * Reads a component's file name through a fixed buffer, splits it into directory and name, and
 * searches a snapshot by either form.
 */
#include "component_names.h"

#include <win32/win32.h>

#include "MwCore32.h"
#include "snapshot.h"
#include "snapshot_component.h"

std::string ComponentFileName(const CSnapshotComponent& component) {
    CHAR szFileName[COMP_FILE_NAME_CHARS];
    component.GetFileName(szFileName, sizeof szFileName);
    return szFileName;
}

COMPONENT_NAME SplitComponentName(const CSnapshotComponent& component) {
    CHAR szDirectory[MW_PATH_PART_SIZE];
    CHAR szName[MW_PATH_PART_SIZE];
    MwSplitPath(ComponentFileName(component).c_str(), szDirectory, szName);
    return {szDirectory, szName};
}

CSnapshotComponent* FindComponentByName(CSnapshot& snapshot, const std::string& strName) {
    DWORD dwPosition = 0;
    for (CSnapshotComponent* pComponent = snapshot.GetFirst(dwPosition); pComponent;
         pComponent = snapshot.GetNext(dwPosition)) {
        // The first match in the snapshot's order wins. When two directories hold files of the
        // same name, the short name reaches only the first; the full file name tells them apart.
        if (lstrcmpiA(SplitComponentName(*pComponent).strName.c_str(), strName.c_str()) == 0 ||
            lstrcmpiA(ComponentFileName(*pComponent).c_str(), strName.c_str()) == 0)
            return pComponent;
    }
    return nullptr;
}
