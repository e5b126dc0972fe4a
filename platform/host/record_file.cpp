/*
 * Keeps a record as an ordered list of fields and turns it into lines of text and back. Reading
 * fetches the whole file before parsing it; writing formats the whole record before the file is
 * replaced.
 */
#include "host/record_file.h"

#include "host/replacement_file.h"
#include "host/whole_file.h"

namespace w95::host {

Record Record::Parse(std::string_view text) {
    Record record;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The newline goes with its line; a last line without one takes all that is left, so the
        // loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            record.Add(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return record;
}

std::string Record::Format() const {
    std::string text;
    for (const Field& field : m_fields) {
        text += field.key;
        text += '=';
        // A break left in would start a new line that Parse could take for another field; "\r\n"
        // becomes two blanks.
        for (char c : field.value) text += c == '\n' || c == '\r' ? ' ' : c;
        text += '\n';
    }
    return text;
}

void Record::Add(std::string key, std::string value) {
    m_fields.push_back({std::move(key), std::move(value)});
}

const std::string* Record::Find(std::string_view key) const {
    for (const Field& field : m_fields)
        if (field.key == key) return &field.value;
    return nullptr;
}

std::string Record::Text(std::string_view key) const {
    const std::string* value = Find(key);
    return value ? *value : std::string();
}

bool ReadRecordFile(const std::string& path, Record& record, int& error) {
    std::string text;
    // On failure the caller's record keeps its old fields.
    if (!ReadWholeFile(path, text, error)) return false;
    record = Record::Parse(text);
    return true;
}

bool WriteRecordFile(const std::string& path, const Record& record, int& error) {
    return ReplaceWholeFile(path, record.Format(), error);
}

}  // namespace w95::host
