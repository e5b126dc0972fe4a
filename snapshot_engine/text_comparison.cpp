#include "text_comparison.h"

#include <cstddef>
#include <functional>
#include <numeric>
#include <utility>

#include "MwCore32.h"
#include "whole_file.h"

namespace {

// The viewer's line reader: up to this many characters that are neither a line feed
// nor the end of the text, then one more (the line feed, or the next character of an
// overlong line, whose rest becomes a new piece).
constexpr size_t kPieceChars = 597;

// The pieces of a text in reading order. Reading stops at the end of the text and at an
// empty line (a line feed at the start of a piece), as the reader gives no line there.
std::vector<std::string_view> SplitPieces(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> pieces;
    size_t position = 0;
    while (position < text.size() && text[position] != '\n') {
        size_t length = 0;
        while (length < kPieceChars && position + length < text.size() && text[position + length] != '\n') ++length;
        if (position + length < text.size()) ++length;
        pieces.push_back(text.substr(position, length));
        position += length;
    }
    return pieces;
}

char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The common head compares the first character exactly and the rest without regard to case.
bool SameInHead(std::string_view oldLine, std::string_view newLine) {
    if (oldLine.size() != newLine.size() || oldLine[0] != newLine[0]) return false;
    for (size_t i = 1; i < oldLine.size(); ++i)
        if (FoldCase(oldLine[i]) != FoldCase(newLine[i])) return false;
    return true;
}

// The old lines not yet matched by a new line. A used line is skipped in O(1) amortised,
// so that scanning past the long run of lines already matched stays cheap.
class UnusedLines {
public:
    explicit UnusedLines(size_t count) : m_next(count + 1) { std::iota(m_next.begin(), m_next.end(), 0); }
    // The first unused line at or after `index` (the line count when none).
    size_t From(size_t index) {
        size_t root = index;
        while (m_next[root] != root) root = m_next[root];
        while (m_next[index] != root) index = std::exchange(m_next[index], root);
        return root;
    }
    void MarkUsed(size_t index) { m_next[index] = index + 1; }
    bool IsUsed(size_t index) const { return m_next[index] != index; }

private:
    std::vector<size_t> m_next;
};

}  // namespace

int CompareTextLines(std::string_view oldText, std::string_view newText, std::vector<TEXT_COMPARE_LINE>& lines) {
    lines.clear();
    const std::vector<std::string_view> oldLines = SplitPieces(oldText);
    const std::vector<std::string_view> newLines = SplitPieces(newText);
    if (oldLines.empty() || newLines.empty()) return 0;

    // The common head.
    size_t head = 0;
    while (head < oldLines.size() && head < newLines.size() && SameInHead(oldLines[head], newLines[head])) {
        lines.push_back({std::string(newLines[head]), TEXT_LINE_SAME});
        ++head;
    }
    // The resume point is the first old line the head did not match; the first scan
    // starts just after it. With no old line left, neither exists.
    const size_t oldCount = oldLines.size();
    const size_t removedStart = head;
    size_t resume = head;
    size_t scan = head < oldCount ? head + 1 : oldCount;

    // The rest of the new text, each line looked up exactly among the unused old lines
    // (their hashes first, since a changed line is sought through the whole rest).
    std::vector<size_t> oldHashes(oldCount);
    for (size_t o = 0; o < oldCount; ++o) oldHashes[o] = std::hash<std::string_view>{}(oldLines[o]);
    UnusedLines unused(oldCount);
    for (size_t n = head; n < newLines.size(); ++n) {
        const size_t newHash = std::hash<std::string_view>{}(newLines[n]);
        size_t passed = 0;
        size_t found = unused.From(scan);
        while (found < oldCount && (oldHashes[found] != newHash || oldLines[found] != newLines[n])) {
            ++passed;
            found = unused.From(found + 1);
        }
        if (found < oldCount) {
            unused.MarkUsed(found);
            lines.push_back({std::string(newLines[n]), TEXT_LINE_SAME});
            if (passed == 0) resume = found + 1;
        } else {
            lines.push_back({std::string(newLines[n]), TEXT_LINE_ADDED});
        }
        scan = resume;
    }

    // The removed lines, in runs of unused old lines that follow each other directly.
    // Each run goes just before the next added line not yet given a run; the runs
    // left over when the added lines are used up come last.
    std::vector<std::vector<size_t>> runs;
    for (size_t o = removedStart; o < oldCount; ++o) {
        if (unused.IsUsed(o)) continue;
        if (runs.empty() || unused.IsUsed(o - 1)) runs.emplace_back();
        runs.back().push_back(o);
    }
    std::vector<TEXT_COMPARE_LINE> merged;
    merged.reserve(lines.size() + oldCount - removedStart);
    size_t nextRun = 0;
    auto emitRun = [&] {
        for (size_t o : runs[nextRun]) merged.push_back({std::string(oldLines[o]), TEXT_LINE_REMOVED});
        ++nextRun;
    };
    for (TEXT_COMPARE_LINE& line : lines) {
        if (line.dwKind == TEXT_LINE_ADDED && nextRun < runs.size()) emitRun();
        merged.push_back(std::move(line));
    }
    while (nextRun < runs.size()) emitRun();
    lines = std::move(merged);
    return 1;
}

int CompareTextFiles(LPCSTR lpszOldFile, LPCSTR lpszNewFile, std::vector<TEXT_COMPARE_LINE>& lines) {
    lines.clear();
    std::string oldText;
    std::string newText;
    if (!ReadWholeFile(lpszOldFile, oldText) || !ReadWholeFile(lpszNewFile, newText)) return 0;
    return CompareTextLines(oldText, newText, lines);
}

int ListTextFileLines(LPCSTR lpszFile, std::vector<TEXT_COMPARE_LINE>& lines) {
    lines.clear();
    std::string text;
    if (!ReadWholeFile(lpszFile, text)) return 0;
    CHAR szLine[MW_LINE_BUFFER_SIZE];
    for (LPCSTR lpszNext = text.c_str(); (lpszNext = MwGetNextLine(lpszNext, szLine, sizeof szLine)) != nullptr;)
        lines.push_back({szLine[0] ? szLine : " ", TEXT_LINE_SAME});
    return 1;
}
