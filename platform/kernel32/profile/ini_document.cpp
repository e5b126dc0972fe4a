/*
 * Turns INI text into a model of lines that can be searched and edited, and back into text. Parse
 * puts lines into the preamble until the first header, then into the section that AppendSection
 * opened last. AppendSection also keeps the index from name to first section, which lookups and
 * edits start from. SetValue and ReplaceEntries add raw lines, and when one of them reads as a
 * header they rebuild the whole model through ReadAgain, which invalidates pointers and references
 * into it.
 */
#include "kernel32/profile/ini_document.h"

#include <iterator>

namespace w95::profile {
namespace {

char FoldCase(char c) {
    // Bytes outside a to z stay as they are, whatever the locale. EqualsNoCase and NameHash both
    // rest on this one folding.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsBlankLine(const IniLine& line) {
    return TrimBlanks(line.text).empty();
}

bool IsHeaderText(std::string_view text) {
    std::string_view trimmed = TrimBlanks(text);
    return !trimmed.empty() && trimmed.front() == '[';
}

// Entries are the lines that are neither blank nor comments.
bool IsEntryText(std::string_view text) {
    // A header passes this test too. Parse therefore asks IsHeaderText first, and the edits call
    // ReadAgain when they added such a line.
    std::string_view trimmed = TrimBlanks(text);
    return !trimmed.empty() && trimmed.front() != ';';
}

IniLine SectionLine(std::string text) {
    // Worked out first, because the move in the next line takes the text away.
    bool isEntry = IsEntryText(text);
    return IniLine{std::move(text), isEntry};
}

std::string_view HeaderName(std::string_view trimmedHeader) {
    // The caller passes text that starts with '['. "[ Fonts ] x" gives "Fonts", and "[Fonts"
    // without a closing bracket gives "Fonts" as well.
    std::string_view inside = trimmedHeader.substr(1);
    size_t close = inside.find(']');
    return TrimBlanks(close == std::string_view::npos ? inside : inside.substr(0, close));
}

// Where a new entry of the section goes: after its last line that is not blank, so that
// blank lines that separate it from the next section stay at its end.
size_t EndOfContent(const IniSection& section) {
    // The lines "a=1", "", "" give 1. A section that is empty or holds just blank lines gives 0,
    // directly below the header.
    size_t end = section.lines.size();
    while (end > 0 && IsBlankLine(section.lines[end - 1])) --end;
    return end;
}

std::string EntryText(std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append("=").append(value);
    return text;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IniLine::IsKey() const {
    // The isEntry test matters for comments: "; a=b" contains '=' but is no key.
    return isEntry && text.find('=') != std::string::npos;
}

std::string_view IniLine::Key() const {
    std::string_view view = text;
    // Without '=' find gives npos and the whole line is returned, so callers ask IsKey first. The
    // view points into text and ends with its next change.
    return TrimBlanks(view.substr(0, view.find('=')));
}

std::string_view IniLine::Value() const {
    std::string_view view = text;
    size_t separator = view.find('=');
    // Split at the first '=', so "k=a=b" has the value "a=b".
    return separator == std::string_view::npos ? std::string_view() : TrimBlanks(view.substr(separator + 1));
}

const IniLine* IniSection::FindEntry(std::string_view key) const {
    for (const IniLine& line : lines)
        if (line.IsKey() && EqualsNoCase(line.Key(), key)) return &line;
    return nullptr;
}

size_t IniDocument::NameHash::operator()(std::string_view name) const {
    // Names that NameEquals holds equal must hash alike, or the index would miss them; hence the
    // same FoldCase.
    size_t hash = 14695981039346656037ull;  // FNV-1a over the folded characters
    // The cast keeps a byte above 127 from being sign-extended into the upper bits of the hash.
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211ull;
    return hash;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument document;
    // Null until the first header. Later it points into a list node, which stays in place when
    // more sections are appended.
    IniSection* current = nullptr;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find_first_of("\r\n", position);
        // The last line may lack a line end; it then runs to the end of the text. A line end that
        // closes the text starts no further empty line.
        std::string_view line = text.substr(position, end == std::string_view::npos ? end : end - position);
        position = end == std::string_view::npos ? text.size() : end + 1;
        // CR LF counts as one line end: in "a", CR, LF, "b" the CR is at 1, position becomes 2,
        // then 3, where "b" starts. Otherwise each pair would yield an extra empty line.
        if (end != std::string_view::npos && text[end] == '\r' && position < text.size() && text[position] == '\n')
            ++position;

        if (IsHeaderText(line))
            current = &document.AppendSection(std::string(line));
        else if (current)
            current->lines.push_back(SectionLine(std::string(line)));
        else
            document.m_preamble.emplace_back(line);
    }
    return document;
}

void IniDocument::SerializeTo(std::string& text) const {
    static constexpr std::string_view kLineEnd = "\r\n";
    text.clear();
    for (const std::string& line : m_preamble) text.append(line).append(kLineEnd);
    for (const IniSection& section : m_sections) {
        text.append(section.header).append(kLineEnd);
        for (const IniLine& line : section.lines) text.append(line.text).append(kLineEnd);
    }
}

const IniSection* IniDocument::FindSection(std::string_view name) const {
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : &*found->second;
}

const IniLine* IniDocument::FindEntry(std::string_view sectionName, std::string_view key) const {
    const IniSection* section = FindSection(sectionName);
    return section ? section->FindEntry(key) : nullptr;
}

bool IniDocument::SetValue(std::string_view sectionName, std::string_view key, std::string_view value) {
    IniSection& section = SectionForWriting(sectionName);
    for (IniLine& line : section.lines) {
        if (line.IsKey() && EqualsNoCase(line.Key(), key)) {
            // Keeps the key's spelling in the file but not the blanks around '=': setting "COLOR"
            // to "blue" turns "Color = red" into "Color=blue".
            std::string text = EntryText(line.Key(), value);
            // An identical line counts as no change. A section just added by SectionForWriting has
            // no lines, so this answer cannot hide its creation.
            if (text == line.text) return false;
            line.text = std::move(text);
            return true;
        }
    }
    std::string text = EntryText(key, value);
    // The key "[k" with value "v" gives "[k=v", which a reader takes as the header of section
    // "k=v". Asked before the text is moved into the section.
    bool startsSection = IsHeaderText(text);
    section.lines.insert(section.lines.begin() + EndOfContent(section), SectionLine(std::move(text)));
    if (startsSection) ReadAgain();
    return true;
}

bool IniDocument::DeleteKey(std::string_view sectionName, std::string_view key) {
    auto found = m_index.find(sectionName);
    if (found == m_index.end()) return false;
    // Repeated entries all go, since FindEntry would otherwise bring the next one to light.
    return std::erase_if(found->second->lines,
                         [key](const IniLine& line) { return line.IsKey() && EqualsNoCase(line.Key(), key); }) > 0;
}

bool IniDocument::DeleteSection(std::string_view sectionName) {
    auto found = m_index.find(sectionName);
    if (found == m_index.end()) return false;
    SectionList::iterator first = found->second;
    // The index key is a view of the section's name, so it has to go before the section that owns
    // the string.
    m_index.erase(found);
    SectionList::iterator next = m_sections.erase(first);
    // The flag is never cleared by a deletion; at worst that costs the scan below. The index holds
    // the first section of a name, so repeats can only follow it.
    if (!m_hasRepeatedNames) return true;
    while (next != m_sections.end())
        next = EqualsNoCase(next->name, sectionName) ? m_sections.erase(next) : std::next(next);
    return true;
}

bool IniDocument::ReplaceEntries(std::string_view sectionName, const std::vector<std::string_view>& lines) {
    IniSection& section = SectionForWriting(sectionName);
    // Keep the other lines and remember where the first old entry stood.
    std::vector<IniLine> kept;
    kept.reserve(section.lines.size() + lines.size());
    // Counted in kept lines, not old ones: from ";a", "x=1", "", "y=2" the lines ";a" and "" are
    // kept and place is 1, so "z=3" ends up between them.
    size_t place = std::string_view::npos;
    for (IniLine& line : section.lines) {
        if (!line.isEntry)
            kept.push_back(std::move(line));
        else if (place == std::string_view::npos)
            place = kept.size();
    }
    section.lines = std::move(kept);
    // There was no old entry to take the place of, so the new ones go where SetValue would add
    // one.
    if (place == std::string_view::npos) place = EndOfContent(section);
    std::vector<IniLine> entries;
    entries.reserve(lines.size());
    bool startsSection = false;
    for (std::string_view line : lines) {
        startsSection = startsSection || IsHeaderText(line);
        entries.push_back(SectionLine(std::string(line)));
    }
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(place),
                         std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    // Last step, because `section` no longer refers to anything once the model is rebuilt.
    if (startsSection) ReadAgain();
    return true;
}

IniSection& IniDocument::AppendSection(std::string header) {
    std::string name(HeaderName(TrimBlanks(header)));
    m_sections.push_back(IniSection{std::move(header), std::move(name), {}});
    auto added = std::prev(m_sections.end());
    // The key views the string inside the list node, which does not move while the section exists.
    // For a name already present emplace changes nothing, so the index keeps the first section.
    if (!m_index.emplace(added->name, added).second) m_hasRepeatedNames = true;
    return *added;
}

IniSection& IniDocument::SectionForWriting(std::string_view name) {
    auto found = m_index.find(name);
    if (found != m_index.end()) return *found->second;
    // AppendSection reads the name back from this header, so the model holds the name that Parse
    // would find.
    return AppendSection("[" + std::string(name) + "]");
}

void IniDocument::ReadAgain() {
    // A buffer of its own, since Parse needs the text while the old model is still in place; the
    // assignment then replaces sections, index and flag together.
    std::string text;
    SerializeTo(text);
    *this = Parse(text);
}

}  // namespace w95::profile
