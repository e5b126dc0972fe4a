// CIniComponent: an INI file (WIN.INI, SYSTEM.INI); it behaves as a text component.
#pragma once
#include "text_component.h"

class CIniComponent : public CTextComponent {
public:
    CIniComponent(LPCSTR lpszDataDirectory, int bStartOfGroup);
    CIniComponent(const CIniComponent&) = default;
    CIniComponent& operator=(const CIniComponent&) = default;
    ~CIniComponent() override;
};
