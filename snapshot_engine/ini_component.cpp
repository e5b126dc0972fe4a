/*
 * Builds a CTextComponent from the same two arguments and adds nothing.
 */
#include "ini_component.h"

CIniComponent::CIniComponent(LPCSTR lpszDataDirectory, int bStartOfGroup)
    : CTextComponent(lpszDataDirectory, bStartOfGroup) {
}

CIniComponent::~CIniComponent() = default;
