#include "user32/windows/machine_windows.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kernel32/process/process_identity.h"

namespace w95::user {
namespace {

const char kLockName[] = "windows";
const char kRecordSuffix[] = ".wnd";
const char kCountersFile[] = "counters";
// Below the first handle: the desktop (0x00010000) and a margin that stays unused.
const DWORD kFirstHandle = 0x00010010;

// Keeps every record one line per field: control characters, '%' and '=' become %HH.
std::string Escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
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

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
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

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file in one step, so that readers see the old record or the new one.
void WriteAtomically(const std::string& path, const std::string& text) {
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            unlink(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace

MachineWindowTable::MachineWindowTable(std::shared_ptr<Machine> machine) : m_machine(std::move(machine)) {
}

std::string MachineWindowTable::Folder() const {
    return m_machine->SessionDir() + "/windows";
}

std::string MachineWindowTable::RecordPath(DWORD handle) const {
    char name[16];
    std::snprintf(name, sizeof name, "%08X", handle);
    return Folder() + "/" + name + kRecordSuffix;
}

std::string MachineWindowTable::Format(const WindowRecord& record) {
    std::ostringstream out;
    out << "handle=" << Hex(record.handle) << "\n"
        << "process=" << record.processId << "\n"
        << "thread=" << record.threadId << "\n"
        << "started=" << record.processStart << "\n"
        << "class=" << Escape(record.className) << "\n"
        << "title=" << Escape(record.title) << "\n"
        << "style=" << Hex(record.style) << "\n"
        << "exstyle=" << Hex(record.exStyle) << "\n"
        << "z=" << record.zStamp << "\n";
    for (const auto& [name, value] : record.properties) out << "prop=" << Escape(name) << "=" << Hex(value) << "\n";
    return out.str();
}

std::optional<WindowRecord> MachineWindowTable::Parse(const std::string& text) {
    WindowRecord record;
    std::istringstream in(text);
    std::string line;
    try {
        while (std::getline(in, line)) {
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "handle")
                record.handle = static_cast<DWORD>(std::stoul(value, nullptr, 16));
            else if (key == "process")
                record.processId = static_cast<DWORD>(std::stoul(value));
            else if (key == "thread")
                record.threadId = static_cast<DWORD>(std::stoul(value));
            else if (key == "started")
                record.processStart = std::stoull(value);
            else if (key == "class")
                record.className = Unescape(value);
            else if (key == "title")
                record.title = Unescape(value);
            else if (key == "style")
                record.style = static_cast<DWORD>(std::stoul(value, nullptr, 16));
            else if (key == "exstyle")
                record.exStyle = static_cast<DWORD>(std::stoul(value, nullptr, 16));
            else if (key == "z")
                record.zStamp = std::stoll(value);
            else if (key == "prop") {
                size_t split = value.find('=');
                if (split == std::string::npos) return std::nullopt;
                record.properties.emplace_back(
                    Unescape(value.substr(0, split)),
                    static_cast<ULONG_PTR>(std::stoull(value.substr(split + 1), nullptr, 16)));
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;  // a damaged record is no window
    }
    if (record.handle == 0 || record.processId == 0) return std::nullopt;
    return record;
}

void MachineWindowTable::Publish(const WindowRecord& record) const {
    MachineLock lock(*m_machine, kLockName);
    mkdir(Folder().c_str(), 0777);
    WriteAtomically(RecordPath(record.handle), Format(record));
}

// Without the lock: removing a file is one step, and only the owner or, after the owner
// has ended, a reader removes a record. A thread that is ending can still do it.
void MachineWindowTable::Withdraw(DWORD handle) const {
    unlink(RecordPath(handle).c_str());
}

bool MachineWindowTable::IsLive(const WindowRecord& record) const {
    return session::IsAlive({static_cast<pid_t>(record.processId), record.processStart});
}

std::vector<WindowRecord> MachineWindowTable::LiveRecords() const {
    std::vector<WindowRecord> records;
    std::vector<DWORD> dead;
    DIR* dir = opendir(Folder().c_str());
    if (!dir) return records;
    const std::string suffix = kRecordSuffix;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::optional<WindowRecord> record = Parse(ReadWholeFile(Folder() + "/" + name));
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
    std::optional<WindowRecord> record = Parse(ReadWholeFile(RecordPath(handle)));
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

Counters ReadCounters(const std::string& path) {
    Counters counters;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        try {
            if (line.compare(0, eq, "handles") == 0)
                counters.nextHandle = std::stoull(line.substr(eq + 1), nullptr, 16);
            if (line.compare(0, eq, "stamps") == 0) counters.nextStamp = std::stoll(line.substr(eq + 1));
        } catch (const std::exception&) {
            // a damaged counter starts again from its floor below
        }
    }
    if (counters.nextHandle < kFirstHandle) counters.nextHandle = kFirstHandle;
    if (counters.nextStamp < 1) counters.nextStamp = 1;
    return counters;
}

void WriteCounters(const std::string& path, const Counters& counters) {
    WriteAtomically(path,
                    "handles=" + Hex(counters.nextHandle) + "\nstamps=" + std::to_string(counters.nextStamp) + "\n");
}

}  // namespace

DWORD MachineWindowTable::TakeHandles(DWORD count) const {
    MachineLock lock(*m_machine, kLockName);
    mkdir(Folder().c_str(), 0777);
    std::string path = Folder() + "/" + kCountersFile;
    Counters counters = ReadCounters(path);
    if (counters.nextHandle + count > 0xFFFFFFFFull) return 0;  // the machine has used every handle
    DWORD first = static_cast<DWORD>(counters.nextHandle);
    counters.nextHandle += count;
    WriteCounters(path, counters);
    return first;
}

long long MachineWindowTable::TakeStamps(long long count) const {
    MachineLock lock(*m_machine, kLockName);
    mkdir(Folder().c_str(), 0777);
    std::string path = Folder() + "/" + kCountersFile;
    Counters counters = ReadCounters(path);
    long long first = counters.nextStamp;
    counters.nextStamp += count;
    WriteCounters(path, counters);
    return first;
}

}  // namespace w95::user
