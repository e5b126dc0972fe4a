// CBinaryComponent: a binary file, stored as is; it cannot be viewed.
#pragma once
#include "snapshot_component.h"

class CBinaryComponent : public CSnapshotComponent {
public:
    CBinaryComponent(LPCSTR lpszDataDirectory, int bStartOfGroup);
    CBinaryComponent(const CBinaryComponent&) = default;
    CBinaryComponent& operator=(const CBinaryComponent&) = default;
    ~CBinaryComponent() override;

    // Only says that a binary file cannot be viewed.
    int Display(void* pParentWindow, LPCSTR lpszTitle) override;
    void Dump() override;
};
