/*
 * Collects rows and prints them in two passes: the first finds each column's widest cell, the
 * second pads to it.
 */
#include "text_table.h"

#include <algorithm>

void CTextTable::AddRow(std::vector<std::string> cells) {
    m_rows.push_back(std::move(cells));
}

void CTextTable::Print(std::FILE* pOutput) const {
    std::vector<size_t> widths;
    for (const auto& row : m_rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : m_rows) {
        std::string strLine;
        for (size_t i = 0; i < row.size(); ++i) {
            strLine += row[i];
            // In a column 10 wide, a cell of 8 characters gets 10 - 8 + 2 = 4 blanks.
            if (i + 1 < row.size()) strLine.append(widths[i] - row[i].size() + 2, ' ');
        }
        // A last cell that is empty leaves no blanks behind.
        strLine.erase(strLine.find_last_not_of(' ') + 1);
        std::fprintf(pOutput, "%s\n", strLine.c_str());
    }
}
