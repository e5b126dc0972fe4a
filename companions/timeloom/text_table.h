// Rows of text printed in columns, each as wide as its widest cell and two blanks from
// the next; the last column is not padded.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

class CTextTable {
public:
    void AddRow(std::vector<std::string> cells);
    void Print(std::FILE* pOutput) const;

private:
    std::vector<std::vector<std::string>> m_rows;
};
