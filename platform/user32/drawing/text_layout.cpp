// DrawTextA's line layout.
#include "user32/drawing/text_layout.h"

namespace w95 {
namespace {

constexpr int kTabColumns = 8;
constexpr const char* kEllipsis = "...";

// A paragraph as shown: prefixes taken out, the underlined character remembered.
TextLine Shown(const std::string& paragraph, UINT format) {
    TextLine line;
    for (size_t i = 0; i < paragraph.size(); ++i) {
        char c = paragraph[i];
        if (c == '&' && !(format & DT_NOPREFIX)) {
            if (i + 1 >= paragraph.size()) break;  // a prefix at the end shows nothing
            // The character after the prefix is consumed here, so in "&&" the second '&' becomes
            // plain text and cannot start another prefix.
            c = paragraph[++i];
            // The index is a position in the shown text, not in the paragraph: "E&xit" gives 1. A
            // later prefix overwrites an earlier one.
            if (c != '&') line.underline = static_cast<int>(line.text.size());
        }
        if (c == '\t' && (format & DT_EXPANDTABS)) {
            // Tab stops are counted in characters already shown. After "a" the tab adds 8 - 1 = 7
            // spaces, and at an exact multiple of 8 it adds a full 8.
            line.text.append(kTabColumns - line.text.size() % kTabColumns, ' ');
            continue;
        }
        line.text += c;
    }
    return line;
}

std::vector<std::string> Paragraphs(const std::string& text, UINT format) {
    if (format & DT_SINGLELINE) return {text};
    // Starting with one empty paragraph makes empty text give one empty line, and text ending in a
    // break give an empty last line.
    std::vector<std::string> paragraphs(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            paragraphs.emplace_back();
            continue;
        }
        paragraphs.back() += text[i];
    }
    return paragraphs;
}

// Breaks a line at spaces so that each piece fits, a word wider than the room standing
// alone on its line.
std::vector<TextLine> Wrapped(const TextLine& line, int maxWidth,
                              const std::function<int(const std::string&)>& measure) {
    std::vector<TextLine> out;
    size_t start = 0;
    // The test for an empty result lets an empty paragraph still produce one piece.
    while (start < line.text.size() || out.empty()) {
        // `fits` is the end of the last word accepted, and `end` is where the search for the next
        // word starts, just past the space.
        size_t end = start, fits = start;
        while (end < line.text.size()) {
            size_t wordEnd = line.text.find(' ', end);
            if (wordEnd == std::string::npos) wordEnd = line.text.size();
            // The width is tested only once something has been accepted, so the first word is
            // taken however wide it is and the loop always advances.
            if (fits > start && measure(line.text.substr(start, wordEnd - start)) > maxWidth) break;
            fits = wordEnd;
            end = wordEnd < line.text.size() ? wordEnd + 1 : wordEnd;
        }
        TextLine piece;
        piece.text = line.text.substr(start, fits - start);
        // The index is moved to count from the start of the piece: in "first &second" it is 6, the
        // second piece starts at 6, and the result is 0.
        if (line.underline >= static_cast<int>(start) && line.underline < static_cast<int>(fits))
            piece.underline = line.underline - static_cast<int>(start);
        out.push_back(piece);
        start = fits;
        while (start < line.text.size() && line.text[start] == ' ') ++start;
        if (fits == line.text.size()) break;
    }
    return out;
}

void CutWithEllipsis(TextLine& line, int maxWidth, const std::function<int(const std::string&)>& measure) {
    if (measure(line.text) <= maxWidth) return;
    // Characters go from the end until the rest fits together with the dots. If not even the dots
    // fit, they are still shown alone.
    std::string kept = line.text;
    while (!kept.empty() && measure(kept + kEllipsis) > maxWidth) kept.pop_back();
    // The underlined character was cut off, and keeping its index would mark one of the dots.
    if (line.underline >= static_cast<int>(kept.size())) line.underline = -1;
    line.text = kept + kEllipsis;
}

}  // namespace

std::vector<TextLine> LayOutText(const std::string& text, UINT format, int maxWidth,
                                 const std::function<int(const std::string&)>& measure) {
    std::vector<TextLine> lines;
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (const std::string& paragraph : Paragraphs(text, format)) {
        TextLine shown = Shown(paragraph, format);
        if (!wrap) {
            lines.push_back(shown);
            continue;
        }
        for (TextLine& piece : Wrapped(shown, maxWidth, measure)) lines.push_back(std::move(piece));
    }
    for (TextLine& line : lines) {
        if (format & DT_END_ELLIPSIS) CutWithEllipsis(line, maxWidth, measure);
        // Measured last, because the cut above changes the text.
        line.width = measure(line.text);
    }
    return lines;
}

}  // namespace w95
