// The registry viewer's list of a registry component: the change log the snapshot
// stored, key by key, each key followed by the values changed under it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "reg_change_viewer.h"
#include "registry_component.h"

struct REGISTRY_CHANGE_LINE {
    DWORD dwKind;         // REGVIEW_KIND_KEY or REGVIEW_KIND_VALUE
    std::string strName;  // the key path, or the value name
    DWORD dwChange;       // REGVIEW_CHANGE_*
    std::optional<std::string> newData;
    std::optional<std::string> oldData;
};

#define REGISTRY_CHANGES_FAILED 0
#define REGISTRY_CHANGES_LISTED 1
#define REGISTRY_CHANGES_NONE 2  // the snapshot stored no change of the registry

// A copy of the component, which reaches the stored log as the component's own viewer does.
class CRegistryChanges : private CRegistryComponent {
public:
    explicit CRegistryChanges(const CRegistryComponent& component) : CRegistryComponent(component) {}

    // REGISTRY_CHANGES_*. A failed walk keeps the lines listed before it, as the viewer
    // does; the failure is left in the error code.
    int ReadLines(std::vector<REGISTRY_CHANGE_LINE>& lines);
    using CRegistryComponent::GetErrorCode;

private:
    int ListLog(LPCSTR lpszLogCopy, std::vector<REGISTRY_CHANGE_LINE>& lines);
};
