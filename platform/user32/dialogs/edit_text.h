// The text and selection of an edit control, apart from its window. A multi-line text
// keeps its lines separated by "\r\n", as the control hands them out; lines are the
// text's own (no word wrap without a font). Positions are character offsets.
#pragma once
#include <algorithm>
#include <string>

namespace w95::user {

class EditText {
public:
    // Windows 95's limit on what a person may type before EM_LIMITTEXT.
    static constexpr size_t kDefaultLimit = 32767;
    static constexpr size_t kLargestLimit = 0x7FFFFFFE;

    explicit EditText(bool multiline) : m_multiline(multiline) {}

    const std::string& Text() const { return m_text; }
    // Replaces the whole text (not limited) and puts the caret at its start.
    void SetText(const std::string& text);

    size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    size_t Caret() const { return m_caret; }
    // EM_SETSEL: a start of -1 removes the selection, an end of -1 means the end of the
    // text; both are cut to the text, the caret goes to the end given.
    void Select(long start, long end);
    // Moves the caret, extending the selection from its anchor when `extend`.
    void MoveCaret(size_t position, bool extend);

    size_t Limit() const { return m_limit; }
    // EM_LIMITTEXT: 0 lifts the limit to the largest one.
    void SetLimit(size_t limit) { m_limit = limit ? limit : kLargestLimit; }

    // Replaces the selection as typing or EM_REPLACESEL do: within the limit, cut to
    // fit when `limited`. False when something was cut off.
    bool ReplaceSelection(const std::string& text, bool limited);
    // Backspace and Delete: the selection, or else one character (a whole "\r\n").
    bool DeleteBackward();
    bool DeleteForward();

    int LineCount() const;
    // The offset of a line's first character; -1 for a line that does not exist.
    long LineIndex(int line) const;
    int LineFromChar(size_t position) const;
    std::string Line(int line) const;

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    size_t ClampPosition(long position) const;

    bool m_multiline;
    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_limit = kDefaultLimit;
    bool m_modified = false;
};

}  // namespace w95::user
