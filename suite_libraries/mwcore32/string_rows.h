// One row of a module's string table, for a box or a notice.
#pragma once
#include <win32/kernel.h>

class StringRow {
public:
    // The longest row a box or notice shows; longer rows are cut.
    static constexpr int kMaxLength = 1023;

    // False when the row is missing or empty.
    bool Load(HINSTANCE hModule, UINT uRow) { return LoadStringA(hModule, uRow, m_szText, sizeof m_szText) > 0; }
    LPCSTR Text() const { return m_szText; }

private:
    CHAR m_szText[kMaxLength + 1] = {};
};
