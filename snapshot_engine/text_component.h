// CTextComponent: a plain text file (AUTOEXEC.BAT, CONFIG.SYS, MSDOS.SYS, network files),
// stored in text mode and shown in the text viewer.
#pragma once
#include "snapshot_component.h"

class CTextComponent : public CSnapshotComponent {
public:
    CTextComponent(LPCSTR lpszDataDirectory, int bStartOfGroup);
    CTextComponent(const CTextComponent&) = default;
    CTextComponent& operator=(const CTextComponent&) = default;
    ~CTextComponent() override;

    // Lists the backed-up version against the current one (dialog 102).
    int Display(void* pParentWindow, LPCSTR lpszTitle) override;
    void Dump() override;
};
