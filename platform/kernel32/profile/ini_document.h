// The text of one INI file as the profile functions see it: the lines before the first
// section, then the sections in file order, each with its lines. A rewrite keeps
// comments, blank lines and lines it does not understand where they were; only the
// lines that a write touches are written anew. Section and key names compare without
// regard to (ASCII) case and keep the spelling they were first written with.
//
// After every edit the model is the one Parse builds from the text it serializes to, so
// that the process that wrote a file and any process that reads it see the same file.
#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace w95::profile {

bool EqualsNoCase(std::string_view a, std::string_view b);
// The text without its leading and trailing blanks (spaces and tabs).
std::string_view TrimBlanks(std::string_view text);

// One line inside a section: an entry, or a blank or comment line (';' first) that is
// only carried along. An entry "key=value" is a key; an entry without '=' is part of
// the section's lines but no key.
struct IniLine {
    std::string text;
    bool isEntry = false;

    bool IsKey() const;
    std::string_view Key() const;    // trimmed text before the first '='
    std::string_view Value() const;  // trimmed text after it, quotes kept
};

struct IniSection {
    std::string header;  // the header line as it stands in the file: "[Name]"
    std::string name;    // the name between the brackets, trimmed
    std::vector<IniLine> lines;

    // The first key of that name, or null.
    const IniLine* FindEntry(std::string_view key) const;
};

class IniDocument {
public:
    IniDocument() = default;
    IniDocument(IniDocument&&) = default;
    IniDocument& operator=(IniDocument&&) = default;

    // Reads CRLF, LF and a lone CR as line ends alike.
    static IniDocument Parse(std::string_view text);
    // Replaces `text` by the file's text, every line ending in CRLF. Large files are
    // written often, so the caller keeps the buffer and its memory from one call to the next.
    void SerializeTo(std::string& text) const;

    // The first section of that name, or null. Found through an index, so a lookup
    // costs the same in a file of ten sections and of ten thousand.
    const IniSection* FindSection(std::string_view name) const;
    const std::list<IniSection>& Sections() const { return m_sections; }

    // The first key of that name in the first section of that name, or null.
    const IniLine* FindEntry(std::string_view section, std::string_view key) const;

    // The edits answer whether the text changed. Names, values and lines are single
    // lines: the profile functions cut them at a line break (profile_values.h).
    //
    // Replaces the value of the key's first entry, or adds the entry after the last
    // non-blank line of the section; a missing section is added at the end of the file.
    // The new line reads as any reader of the file reads it: a key spelled ";c" makes a
    // comment, one spelled "[k" a section header.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every entry of the key from the section.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines.
    bool DeleteSection(std::string_view section);
    // Replaces the section's entries by `lines` (each a "key=value" line) where its first
    // entry stood, keeping its comments; a missing section is added at the end of the file.
    bool ReplaceEntries(std::string_view section, const std::vector<std::string_view>& lines);

private:
    struct NameHash {
        size_t operator()(std::string_view name) const;
    };
    struct NameEquals {
        bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
    };
    using SectionList = std::list<IniSection>;

    // The section's name is what a reader finds between the header's brackets: "[x]y]"
    // is section "x".
    IniSection& AppendSection(std::string header);
    IniSection& SectionForWriting(std::string_view name);
    // Builds the model again from its own text, after an edit added a line that starts
    // a section of its own.
    void ReadAgain();

    std::vector<std::string> m_preamble;
    SectionList m_sections;
    // Name (a view of the section's own name) → its first section in file order.
    std::unordered_map<std::string_view, SectionList::iterator, NameHash, NameEquals> m_index;
    // Only files written by hand repeat a section name; then deleting a name has to
    // look beyond the indexed section.
    bool m_hasRepeatedNames = false;
};

}  // namespace w95::profile
