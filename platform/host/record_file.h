// Record files: small host files of "key=value" lines that the processes of a machine
// share (the session's records, the table of windows). Each is read whole and replaced
// whole, so a reader sees one writer's record, never a mix.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/number_text.h"

namespace w95::host {

class Record {
public:
    struct Field {
        std::string key;
        std::string value;
    };

    // A line without '=' is passed over; the key ends at the first '='. Keys may repeat.
    static Record Parse(std::string_view text);
    // One line per field, in the order they were added. A value stays on its line: its
    // line breaks become blanks.
    std::string Format() const;

    void Add(std::string key, std::string value);
    const std::vector<Field>& Fields() const { return m_fields; }

    // The first value of `key`, or nothing when the record has none.
    const std::string* Find(std::string_view key) const;
    std::string Text(std::string_view key) const;  // "" when missing
    // The first value of `key` as a number; nothing when it is missing or is no number.
    template <class Integer>
    std::optional<Integer> Number(std::string_view key, int base = 10) const {
        const std::string* value = Find(key);
        return value ? ParseNumber<Integer>(*value, base) : std::nullopt;
    }

private:
    std::vector<Field> m_fields;
};

// False with the errno when the file cannot be read (ENOENT when there is none).
bool ReadRecordFile(const std::string& path, Record& record, int& error);
// Replaces the file by the record in one step.
bool WriteRecordFile(const std::string& path, const Record& record, int& error);

}  // namespace w95::host
