/*
 * Keeps an edit control's text as one string and works out its lines by searching for "\r\n" on
 * each call, so there is no line table to keep in step. The selection lies between an anchor and
 * the caret, in either order, and both stay within the text. Insertions and deletions go through
 * ReplaceSelection; the delete functions first widen an empty selection over what is to go.
 */
#include "user32/dialogs/edit_text.h"

#include <algorithm>

namespace w95::user {

static const char kLineEnd[] = "\r\n";

void EditText::SetText(const std::string& text) {
    m_text = text;
    m_anchor = m_caret = 0;
    m_modified = false;
}

size_t EditText::ClampPosition(long position) const {
    return position < 0 ? m_text.size() : std::min(static_cast<size_t>(position), m_text.size());
}

// A negative position other than a start of -1 also means the end of the text. Select(0, -1)
// therefore selects everything.
void EditText::Select(long start, long end) {
    if (start == -1) {
        m_anchor = m_caret;
        return;
    }
    m_anchor = ClampPosition(start);
    m_caret = ClampPosition(end);
}

void EditText::MoveCaret(size_t position, bool extend) {
    m_caret = std::min(position, m_text.size());
    if (!extend) m_anchor = m_caret;
}

bool EditText::ReplaceSelection(const std::string& text, bool limited) {
    size_t start = SelectionStart(), end = SelectionEnd();
    // The limit applies to what remains plus what comes in: with a limit of 10, 8 characters of
    // which 3 are selected, and 7 inserted, 5 are kept and 5 of the 7 fit.
    size_t kept = m_text.size() - (end - start);
    std::string inserted = text;
    bool whole = true;
    // A single-line text takes the input up to its first "\r" or "\n"; this cut does not count as
    // meeting the limit.
    if (!m_multiline) inserted = inserted.substr(0, inserted.find_first_of(kLineEnd));
    if (limited && kept + inserted.size() > m_limit) {
        // The text may already be over the limit, as SetText ignores it; the test keeps the
        // subtraction from wrapping.
        inserted.resize(kept >= m_limit ? 0 : m_limit - kept);
        // Never split a line end in two.
        if (!inserted.empty() && inserted.back() == '\r') inserted.pop_back();
        whole = false;
    }
    m_text.replace(start, end - start, inserted);
    m_anchor = m_caret = start + inserted.size();
    if (!inserted.empty() || end > start) m_modified = true;
    return whole;
}

bool EditText::DeleteBackward() {
    if (SelectionStart() == SelectionEnd()) {
        if (m_caret == 0) return false;
        bool lineEnd = m_caret >= 2 && m_text.compare(m_caret - 2, 2, kLineEnd) == 0;
        m_anchor = m_caret - (lineEnd ? 2 : 1);
    }
    return ReplaceSelection("", false);
}

bool EditText::DeleteForward() {
    if (SelectionStart() == SelectionEnd()) {
        if (m_caret >= m_text.size()) return false;
        bool lineEnd = m_text.compare(m_caret, 2, kLineEnd) == 0;
        m_anchor = m_caret + (lineEnd ? 2 : 1);
    }
    return ReplaceSelection("", false);
}

int EditText::LineCount() const {
    // Empty text is one line, and "a\r\n" is two.
    int lines = 1;
    for (size_t at = m_text.find(kLineEnd); at != std::string::npos; at = m_text.find(kLineEnd, at + 2)) ++lines;
    return lines;
}

long EditText::LineIndex(int line) const {
    if (line < 0) return -1;
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        size_t end = m_text.find(kLineEnd, start);
        if (end == std::string::npos) return -1;
        start = end + 2;
    }
    return static_cast<long>(start);
}

int EditText::LineFromChar(size_t position) const {
    position = std::min(position, m_text.size());
    int line = 0;
    for (size_t at = m_text.find(kLineEnd); at != std::string::npos && at < position;
         at = m_text.find(kLineEnd, at + 2))
        ++line;
    return line;
}

std::string EditText::Line(int line) const {
    long start = LineIndex(line);
    if (start < 0) return "";
    size_t end = m_text.find(kLineEnd, static_cast<size_t>(start));
    return m_text.substr(static_cast<size_t>(start), end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace w95::user
