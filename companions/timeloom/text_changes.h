// The text viewer's list of a text or INI component: the lines of its backup against
// the live file, each the same, added or removed; only the backup's lines when the file
// is gone.
#pragma once
#include <vector>

#include "text_comparison.h"
#include "text_component.h"

// A copy of the component, which reaches the backup as the component's own viewer does.
class CTextChanges : private CTextComponent {
public:
    explicit CTextChanges(const CTextComponent& component) : CTextComponent(component) {}

    // 1 with the lines (none when either text has no line); 0 when the backup cannot
    // be extracted, with the component's error code.
    int ReadLines(std::vector<TEXT_COMPARE_LINE>& lines);
    // Whether the live file was there to compare with.
    BOOL ComparedWithCurrentFile() const { return m_bComparedWithCurrentFile; }
    using CTextComponent::GetErrorCode;

private:
    BOOL m_bComparedWithCurrentFile = FALSE;
};
