/*
 * Shares window records between processes through a session folder that holds one small text file
 * per handle and a counters file. Publish replaces a record whole and Withdraw deletes it; Find
 * and LiveRecords read records back and delete those whose process has ended. Publishing and
 * counting hold the machine lock named by kLockName, but reading and withdrawing do not, so a
 * reader must accept that a file vanishes between two steps. TakeHandles and TakeStamps read,
 * advance and rewrite the counters under that lock, so that processes counting at the same time
 * get separate ranges.
 */
#include "user32/windows/machine_windows.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "host/record_file.h"
#include "host/replacement_file.h"
#include "host/whole_file.h"
#include "kernel32/process/process_identity.h"

namespace w95::user {
namespace {

const char kLockName[] = "windows";
// LiveRecords picks its files by this suffix, which keeps the counters file in the same folder out
// of the list.
const char kRecordSuffix[] = ".wnd";
const char kCountersFile[] = "counters";
// Below the first handle: the desktop (0x00010000) and a margin that stays unused.
const DWORD kFirstHandle = 0x00010010;

// Keeps every record one line per field: control characters, '%' and '=' become %HH.
std::string Escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // The unsigned loop variable lets bytes from 0x80 up pass unchanged. Escaping '=' keeps a
        // property's name apart from its value: the name a=b is written a%3Db.
        if (c < 0x20 || c == '%' || c == '=' || c == 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Nothing when an escape is damaged.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            std::optional<unsigned char> byte = host::ParseNumber<unsigned char>(text.substr(i + 1, 2), 16);
            if (!byte) return std::nullopt;
            out += static_cast<char>(*byte);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Hex(unsigned long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", value);
    return text;
}

// Leaves number as it was when the text does not parse.
template <class Integer>
bool ReadNumber(std::string_view text, int base, Integer& number) {
    std::optional<Integer> parsed = host::ParseNumber<Integer>(text, base);
    if (parsed) number = *parsed;
    return parsed.has_value();
}

bool ReadText(std::string_view text, std::string& value) {
    std::optional<std::string> unescaped = Unescape(text);
    if (unescaped) value = std::move(*unescaped);
    return unescaped.has_value();
}

// One field of a record; false when its value is damaged. Unknown keys are passed over.
bool ReadField(const std::string& key, std::string_view value, WindowRecord& record) {
    // The bases here must agree with Format: handles, styles and property values are hexadecimal,
    // the other numbers decimal.
    if (key == "handle") return ReadNumber(value, 16, record.handle);
    if (key == "process") return ReadNumber(value, 10, record.processId);
    if (key == "thread") return ReadNumber(value, 10, record.threadId);
    if (key == "started") return ReadNumber(value, 10, record.processStart);
    if (key == "class") return ReadText(value, record.className);
    if (key == "title") return ReadText(value, record.title);
    if (key == "style") return ReadNumber(value, 16, record.style);
    if (key == "exstyle") return ReadNumber(value, 16, record.exStyle);
    if (key == "z") return ReadNumber(value, 10, record.zStamp);
    if (key == "prop") {
        // The first '=' is the separator, since Escape leaves none in the name. The key comes once
        // per property, and each one adds an entry.
        size_t split = value.find('=');
        std::string name;
        ULONG_PTR number = 0;
        if (split == std::string_view::npos || !ReadText(value.substr(0, split), name) ||
            !ReadNumber(value.substr(split + 1), 16, number))
            return false;
        record.properties.emplace_back(std::move(name), number);
    }
    return true;
}

}  // namespace

MachineWindowTable::MachineWindowTable(std::shared_ptr<Machine> machine) : m_machine(std::move(machine)) {
}

std::string MachineWindowTable::Folder() const {
    return m_machine->SessionDir() + "/windows";
}

std::string MachineWindowTable::RecordPath(DWORD handle) const {
    char name[16];
    // The name follows from the handle alone, so publishing a window again replaces its earlier
    // record. Handle 0x00010010 is kept in 00010010.wnd.
    std::snprintf(name, sizeof name, "%08X", handle);
    return Folder() + "/" + name + kRecordSuffix;
}

std::string MachineWindowTable::Format(const WindowRecord& record) {
    host::Record fields;
    fields.Add("handle", Hex(record.handle));
    fields.Add("process", std::to_string(record.processId));
    fields.Add("thread", std::to_string(record.threadId));
    fields.Add("started", std::to_string(record.processStart));
    fields.Add("class", Escape(record.className));
    fields.Add("title", Escape(record.title));
    fields.Add("style", Hex(record.style));
    fields.Add("exstyle", Hex(record.exStyle));
    fields.Add("z", std::to_string(record.zStamp));
    for (const auto& [name, value] : record.properties) fields.Add("prop", Escape(name) + "=" + Hex(value));
    return fields.Format();
}

std::optional<WindowRecord> MachineWindowTable::Parse(const std::string& text) {
    WindowRecord record;
    host::Record fields = host::Record::Parse(text);
    for (const host::Record::Field& field : fields.Fields())
        if (!ReadField(field.key, field.value, record)) return std::nullopt;  // a damaged record is no window
    // Other fields may be absent and keep their initial values, but without a handle and a process
    // the record could be neither found nor checked for a living owner.
    if (record.handle == 0 || record.processId == 0) return std::nullopt;
    return record;
}

bool MachineWindowTable::Publish(const WindowRecord& record) const {
    MachineLock lock(*m_machine, kLockName);
    // The result is not examined: the folder usually exists already, and if it could not be made,
    // the write that follows fails and Publish returns false.
    mkdir(Folder().c_str(), 0777);
    int error = 0;
    return host::ReplaceWholeFile(RecordPath(record.handle), Format(record), error);
}
// Without the lock: removing a file is one step, and only the owner or, after the owner
// has ended, a reader removes a record. A thread that is ending can still do it.
void MachineWindowTable::Withdraw(DWORD handle) const {
    unlink(RecordPath(handle).c_str());
}

bool MachineWindowTable::IsLive(const WindowRecord& record) const {
    // Process ids are reused, so the start time goes with the id; otherwise a later process with
    // the same id would keep a dead owner's windows listed.
    return session::IsAlive({static_cast<pid_t>(record.processId), record.processStart});
}

// A record that cannot be read (withdrawn meanwhile) is no window.
std::optional<WindowRecord> MachineWindowTable::ReadRecord(const std::string& path) const {
    std::string text;
    int error = 0;
    if (!host::ReadWholeFile(path, text, error)) return std::nullopt;
    return Parse(text);
}

// The records come in the order the folder lists them, not by handle or zStamp. A folder that
// cannot be opened, as before the first window is published, gives an empty list.
std::vector<WindowRecord> MachineWindowTable::LiveRecords() const {
    std::vector<WindowRecord> records;
    // Collected during the scan and withdrawn after closedir, so that this call does not change
    // the folder while reading it.
    std::vector<DWORD> dead;
    DIR* dir = opendir(Folder().c_str());
    if (!dir) return records;
    const std::string suffix = kRecordSuffix;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Accepts 00010010.wnd and passes over the dot entries, the counters file and a bare
        // suffix with no name before it.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::optional<WindowRecord> record = ReadRecord(Folder() + "/" + name);
        if (!record) continue;
        if (IsLive(*record))
            records.push_back(std::move(*record));
        else
            dead.push_back(record->handle);
    }
    closedir(dir);
    for (DWORD handle : dead) Withdraw(handle);
    return records;
}

std::optional<WindowRecord> MachineWindowTable::Find(DWORD handle) const {
    std::optional<WindowRecord> record = ReadRecord(RecordPath(handle));
    // A file whose content names another handle than its file name does is not taken for this
    // window.
    if (!record || record->handle != handle) return std::nullopt;
    if (!IsLive(*record)) {
        Withdraw(handle);
        return std::nullopt;
    }
    return record;
}

namespace {

struct Counters {
    unsigned long long nextHandle = kFirstHandle;
    long long nextStamp = 1;
};

// No counters yet, or a damaged one, start again from their floors; false when the
// file is there and cannot be read, since starting again would give out numbers twice.
bool ReadCounters(const std::string& path, Counters& counters) {
    host::Record record;
    int error = 0;
    if (!host::ReadRecordFile(path, record, error) && error != ENOENT) return false;
    // With no file both numbers are absent, so 0 is raised to the floors: 0x00010010 for handles
    // and 1 for stamps.
    counters.nextHandle = std::max(record.Number<unsigned long long>("handles", 16).value_or(0),
                                   static_cast<unsigned long long>(kFirstHandle));
    counters.nextStamp = std::max(record.Number<long long>("stamps").value_or(0), 1LL);
    return true;
}

bool WriteCounters(const std::string& path, const Counters& counters) {
    host::Record record;
    record.Add("handles", Hex(counters.nextHandle));
    record.Add("stamps", std::to_string(counters.nextStamp));
    int error = 0;
    return host::WriteRecordFile(path, record, error);
}

}  // namespace

// Reserves a run of consecutive handles and returns the first, or 0 on failure. Taking 16 from a
// fresh counter returns 0x00010010 and leaves 0x00010020 for the next caller.
DWORD MachineWindowTable::TakeHandles(DWORD count) const {
    MachineLock lock(*m_machine, kLockName);
    mkdir(Folder().c_str(), 0777);
    std::string path = Folder() + "/" + kCountersFile;
    Counters counters;
    if (!ReadCounters(path, counters)) return 0;
    // The sum is 64 bits wide, so it cannot wrap round to a low handle before it is compared.
    if (counters.nextHandle + count > 0xFFFFFFFFull) return 0;  // the machine has used every handle
    DWORD first = static_cast<DWORD>(counters.nextHandle);
    counters.nextHandle += count;
    // The range counts as taken only once the advanced counter is written; otherwise the next
    // caller would read the old number and get the same handles.
    return WriteCounters(path, counters) ? first : 0;
}

// Works as TakeHandles does, on the other counter: taking 3 from a fresh one returns 1, covers 1
// to 3 and leaves 4. Failure is an empty result rather than a number.
std::optional<long long> MachineWindowTable::TakeStamps(long long count) const {
    MachineLock lock(*m_machine, kLockName);
    mkdir(Folder().c_str(), 0777);
    std::string path = Folder() + "/" + kCountersFile;
    Counters counters;
    if (!ReadCounters(path, counters)) return std::nullopt;
    long long first = counters.nextStamp;
    counters.nextStamp += count;
    if (!WriteCounters(path, counters)) return std::nullopt;
    return first;
}

}  // namespace w95::user
