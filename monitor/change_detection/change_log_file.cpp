/*
 * Adds numbered records to the end of an INI file and keeps the counts in its header section
 * current. One route writes through the profile functions and then learns the layout they left;
 * the other opens the file directly and patches it by that layout. The direct route is taken only
 * while m_bKnown is set and the file has the size and write time last remembered, so a good write
 * ends in Remember and a failed one clears the flag. CutUncountedRecords prepares the file before
 * a session's first record.
 */
#include "change_log_file.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include <win32/win32.h>

#include "RegChangeLog.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr const char* kRecordCodes[] = {REGLOG_CREATE_KEY, REGLOG_DELETE_KEY, REGLOG_CREATE_VALUE, REGLOG_MODIFY_VALUE,
                                        REGLOG_DELETE_VALUE};

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A profile value ends at the first line break.
std::string_view OneLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// The name of a section's header line, or nothing for any other line.
bool SectionName(std::string_view line, std::string_view& name) {
    std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() != '[') return false;
    std::string_view inside = trimmed.substr(1);
    name = TrimBlanks(inside.substr(0, inside.find(']')));
    return true;
}

// Calls visit(line, offset) for each line of the text, until it answers false.
template <typename Visit>
void ForEachLine(const std::string& text, Visit visit) {
    // A last line without CR LF is visited too; the offset then moves past the text's size and the
    // loop ends. A text ending in CR LF yields no empty line after it.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(kLineEnd, at);
        if (end == std::string::npos) end = text.size();
        if (!visit(std::string_view(text).substr(at, end - at), at)) return;
        at = end + kLineEnd.size();
    }
}

// A record of the monitor's numbered past dwLogCount.
bool IsRecordPast(std::string_view name, DWORD dwLogCount) {
    for (const char* code : kRecordCodes) {
        std::string_view prefix = code;
        if (name.size() <= prefix.size() + 1 || !EqualsNoCase(name.substr(0, prefix.size()), prefix) ||
            name[prefix.size()] != ' ')
            continue;
        std::string digits(name.substr(prefix.size() + 1));
        if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
        // With a count of 16, "MV 17" is past it and "MV 16" is not. strtoull saturates on
        // overflow, so a number too long for 64 bits still counts as past.
        return std::strtoull(digits.c_str(), nullptr, 10) > dwLogCount;
    }
    return false;
}

bool IsEntryLine(std::string_view line) {
    std::string_view trimmed = TrimBlanks(line);
    return !trimmed.empty() && trimmed.front() != ';' && trimmed.find('=') != std::string_view::npos;
}

// As the profile functions set a key: its line rewritten, or a new line after the
// section's last line that is not blank.
void SetEntry(std::vector<std::string>& lines, const std::string& key, std::string_view value) {
    for (std::string& line : lines) {
        if (!IsEntryLine(line)) continue;
        std::string_view lineKey = TrimBlanks(std::string_view(line).substr(0, line.find('=')));
        if (EqualsNoCase(lineKey, key)) {
            line = std::string(lineKey) + "=" + std::string(value);
            return;
        }
    }
    // Blank lines at the end separate the header from the next section, so a new entry goes above
    // them: "LogCount=1", "" becomes "LogCount=1", "MaxPathLen=30", "".
    size_t end = lines.size();
    while (end > 0 && TrimBlanks(lines[end - 1]).empty()) --end;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), key + "=" + std::string(value));
}

// Gives the header's bytes as they stand in the file, because Learn accepts only a text that ends
// in CR LF. AppendRecord and WriteHeader depend on this when they compare lengths.
std::string LinesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append(kLineEnd);
    return text;
}

bool ReadAll(HANDLE hFile, std::string& text) {
    DWORD dwSize = GetFileSize(hFile, nullptr);
    if (dwSize == INVALID_FILE_SIZE || SetFilePointer(hFile, 0, nullptr, FILE_BEGIN) != 0) return false;
    text.resize(dwSize);
    DWORD dwRead = 0;
    return dwSize == 0 || (ReadFile(hFile, text.data(), dwSize, &dwRead, nullptr) && dwRead == dwSize);
}

bool WriteAt(HANDLE hFile, DWORD dwMoveMethod, LONG lOffset, const std::string& text) {
    if (SetFilePointer(hFile, lOffset, nullptr, dwMoveMethod) == INVALID_SET_FILE_POINTER) return false;
    DWORD dwWritten = 0;
    return WriteFile(hFile, text.data(), static_cast<DWORD>(text.size()), &dwWritten, nullptr) &&
           dwWritten == text.size();
}

// OPEN_EXISTING keeps a missing log missing. The share mode lets other processes read the log
// while it is open here but not write it, so the handle must be closed before the profile
// functions write.
HANDLE OpenLog(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// With section, key and value null, the call writes out the cached copy, so that direct reads see
// what the profile functions set.
void FlushProfile(const std::string& path) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

}  // namespace

CChangeLogFile::CChangeLogFile(LPCSTR lpszPath) : m_path(lpszPath), m_bKnown(false), m_dwSize(0), m_lastWrite() {
}

// Cuts at the first section line behind the header that names a record past the count; whatever
// follows that line goes too, whatever its name or number. Without a header or such a record, or
// after a failed read, the file keeps its length.
void CChangeLogFile::CutUncountedRecords(DWORD dwLogCount) {
    m_bKnown = false;
    FlushProfile(m_path);
    HANDLE hFile = OpenLog(m_path);
    if (hFile == INVALID_HANDLE_VALUE) return;
    std::string text;
    size_t cut = std::string::npos;
    if (ReadAll(hFile, text)) {
        bool afterHeader = false;
        ForEachLine(text, [&](std::string_view line, size_t offset) {
            std::string_view name;
            if (!SectionName(line, name)) return true;
            if (afterHeader && IsRecordPast(name, dwLogCount)) {
                cut = offset;
                return false;
            }
            afterHeader = afterHeader || EqualsNoCase(name, REGLOG_HEADER_SECTION);
            return true;
        });
    }
    if (cut != std::string::npos && SetFilePointer(hFile, static_cast<LONG>(cut), nullptr, FILE_BEGIN) == cut)
        SetEndOfFile(hFile);
    CloseHandle(hFile);
}

void CChangeLogFile::AppendRecord(LPCSTR lpszSection, const LogEntries& record, const LogEntries& header) {
    HANDLE hFile = m_bKnown ? OpenLog(m_path) : INVALID_HANDLE_VALUE;
    if (hFile != INVALID_HANDLE_VALUE && !IsAsLastWritten(hFile)) {
        CloseHandle(hFile);
        hFile = INVALID_HANDLE_VALUE;
    }
    if (hFile == INVALID_HANDLE_VALUE) {
        WriteThroughProfile(lpszSection, record, header);
        Learn();
        return;
    }
    // The text brings no line break of its own in front; it relies on the file ending in CR LF,
    // which Learn checked.
    std::string recordText = "[" + std::string(TrimBlanks(lpszSection)) + "]";
    recordText.append(kLineEnd);
    for (const auto& [key, value] : record) recordText.append(key).append("=").append(OneLine(value)).append(kLineEnd);
    std::string oldHeader = LinesText(m_layout.headerLines);
    for (const auto& [key, value] : header) SetEntry(m_layout.headerLines, key, OneLine(value));
    std::string newHeader = LinesText(m_layout.headerLines);
    // If just the count changes, 17 to 18 keeps the header's length, so the record is appended and
    // then the header is overwritten where it stands. From 9 to 10 the header grows by one byte
    // and what follows it has to move, which takes Rewrite.
    bool written = newHeader.size() == oldHeader.size()
                       ? WriteAt(hFile, FILE_END, 0, recordText) &&
                             (newHeader == oldHeader ||
                              WriteAt(hFile, FILE_BEGIN, static_cast<LONG>(m_layout.headerStart), newHeader))
                       : Rewrite(hFile, newHeader, recordText);
    // SetEntry has already changed headerLines, so after a failed write the layout in memory may
    // differ from the file. Clearing the flag keeps it out of use until Learn has run again.
    if (written)
        Remember(hFile);
    else
        m_bKnown = false;
    if (hFile != INVALID_HANDLE_VALUE) CloseHandle(hFile);
}

// Updates the counters without adding a record. On the direct route an unchanged header is not
// written again, but the file's buffers are still flushed, and a failed flush counts as a failed
// write. Otherwise the profile functions write the entries and Learn follows.
void CChangeLogFile::WriteHeader(const LogEntries& header) {
    HANDLE hFile = m_bKnown ? OpenLog(m_path) : INVALID_HANDLE_VALUE;
    if (hFile != INVALID_HANDLE_VALUE && IsAsLastWritten(hFile)) {
        std::string oldHeader = LinesText(m_layout.headerLines);
        for (const auto& [key, value] : header) SetEntry(m_layout.headerLines, key, OneLine(value));
        std::string newHeader = LinesText(m_layout.headerLines);
        bool written = newHeader.size() == oldHeader.size()
                           ? newHeader == oldHeader ||
                                 WriteAt(hFile, FILE_BEGIN, static_cast<LONG>(m_layout.headerStart), newHeader)
                           : Rewrite(hFile, newHeader, "");
        if (written && hFile != INVALID_HANDLE_VALUE && FlushFileBuffers(hFile))
            Remember(hFile);
        else
            m_bKnown = false;
        if (hFile != INVALID_HANDLE_VALUE) CloseHandle(hFile);
        return;
    }
    if (hFile != INVALID_HANDLE_VALUE) CloseHandle(hFile);
    for (const auto& [key, value] : header)
        WritePrivateProfileStringA(REGLOG_HEADER_SECTION, key.c_str(), value.c_str(), m_path.c_str());
    FlushProfile(m_path);
    Learn();
}

void CChangeLogFile::WriteThroughProfile(LPCSTR lpszSection, const LogEntries& record, const LogEntries& header) {
    // The header first, so that a new log begins with it.
    for (const auto& [key, value] : header)
        WritePrivateProfileStringA(REGLOG_HEADER_SECTION, key.c_str(), value.c_str(), m_path.c_str());
    for (const auto& [key, value] : record)
        WritePrivateProfileStringA(lpszSection, key.c_str(), value.c_str(), m_path.c_str());
    FlushProfile(m_path);
}

void CChangeLogFile::Learn() {
    // Cleared first, so that a return or a failed check before Remember leaves the next write to
    // the profile functions.
    m_bKnown = false;
    HANDLE hFile = OpenLog(m_path);
    if (hFile == INVALID_HANDLE_VALUE) return;
    std::string text;
    Layout layout;
    bool inHeader = false;
    bool found = false;
    if (ReadAll(hFile, text)) {
        ForEachLine(text, [&](std::string_view line, size_t offset) {
            std::string_view name;
            bool isSection = SectionName(line, name);
            // The next section line ends the header and the scan. When the header is the last
            // section, headerEnd keeps the text's size set below. With "[RM]" at offset 0,
            // headerStart is 4 + 2 = 6.
            if (inHeader && isSection) {
                layout.headerEnd = offset;
                return false;
            }
            if (inHeader) {
                layout.headerLines.emplace_back(line);
            } else if (isSection && EqualsNoCase(name, REGLOG_HEADER_SECTION)) {
                inHeader = found = true;
                layout.headerStart = offset + line.size() + kLineEnd.size();
                layout.headerEnd = text.size();
            }
            return true;
        });
    }
    // Only text that the profile functions wrote is followed: every line ends in CR LF.
    if (found && text.size() >= kLineEnd.size() && text.compare(text.size() - 2, 2, kLineEnd) == 0 &&
        layout.headerStart <= layout.headerEnd) {
        m_layout = std::move(layout);
        Remember(hFile);
    }
    CloseHandle(hFile);
}

// Size and last write time stand in for the content, which is not compared; a failed time query
// counts as a change.
bool CChangeLogFile::IsAsLastWritten(HANDLE hFile) const {
    FILETIME lastWrite;
    return GetFileSize(hFile, nullptr) == m_dwSize && GetFileTime(hFile, nullptr, nullptr, &lastWrite) &&
           CompareFileTime(&lastWrite, &m_lastWrite) == 0;
}

void CChangeLogFile::Remember(HANDLE hFile) {
    m_dwSize = GetFileSize(hFile, nullptr);
    m_bKnown = m_dwSize != INVALID_FILE_SIZE && GetFileTime(hFile, nullptr, nullptr, &m_lastWrite);
}

// Takes over the caller's handle: it is closed here, since the log cannot be replaced while open,
// and comes back either invalid or open on the new file. The caller must test it before closing.
bool CChangeLogFile::Rewrite(HANDLE& hFile, const std::string& headerText, const std::string& appended) {
    std::string text;
    bool read = ReadAll(hFile, text) && m_layout.headerEnd <= text.size();
    CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE;
    if (!read) return false;
    // The replacement needs the old headerEnd, so the new one is stored only after it.
    text.replace(m_layout.headerStart, m_layout.headerEnd - m_layout.headerStart, headerText);
    text.append(appended);
    m_layout.headerEnd = m_layout.headerStart + headerText.size();
    // VADIDI.INI gives VADIDI.$$$ in the same directory, so the move below is a plain rename. The
    // path must have at least three characters.
    std::string temporaryPath = m_path.substr(0, m_path.size() - 3) + "$$$";
    HANDLE hTemporary = CreateFileA(temporaryPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hTemporary == INVALID_HANDLE_VALUE) return false;
    // The new file is complete and flushed before it replaces the log; if a step up to the move
    // fails, the old log stays as it was.
    bool written = WriteAt(hTemporary, FILE_BEGIN, 0, text) && FlushFileBuffers(hTemporary);
    CloseHandle(hTemporary);
    if (!written || !MoveFileExA(temporaryPath.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporaryPath.c_str());
        return false;
    }
    hFile = OpenLog(m_path);
    return hFile != INVALID_HANDLE_VALUE;
}
