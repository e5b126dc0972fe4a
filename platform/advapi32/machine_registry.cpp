#include "advapi32/machine_registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <string>

#include <win32/registry.h>

namespace w95 {
namespace {

// Handle numbers stay positive 32-bit numbers, clear of the predefined roots, because
// the change log and the watch driver keep them as 32-bit values.
constexpr DWORD kFirstHandle = 0x00010000;
constexpr DWORD kLastHandle = 0x7FFF0000;
constexpr DWORD kHandleBlock = 64;

// Takes `count` numbers from the machine's counter file; 0 when it cannot be used.
DWORD TakeHandleBlock(const Machine& machine, DWORD count) {
    MachineLock lock(machine, "registry");
    if (!lock.Held()) return 0;
    std::string path = machine.SessionDir() + "/registry-handles";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    BYTE bytes[4] = {};
    DWORD first = kFirstHandle;
    if (pread(fd, bytes, sizeof bytes, 0) == sizeof bytes)
        first = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
                static_cast<DWORD>(bytes[3]) << 24;
    if (first < kFirstHandle || first > kLastHandle - count) first = kFirstHandle;
    DWORD next = first + count;
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(next >> (8 * i));
    bool stored = pwrite(fd, bytes, sizeof bytes, 0) == sizeof bytes;
    close(fd);
    return stored ? first : 0;
}

}  // namespace

MachineRegistry::MachineRegistry(std::shared_ptr<Machine> machine)
    : m_machine(machine),
      m_localMachine(machine, machine->WindowsDir() + "\\System.dat"),
      m_users(machine, machine->WindowsDir() + "\\User.Dat") {
}

MachineRegistry* MachineRegistry::Current() {
    static std::map<std::string, std::unique_ptr<MachineRegistry>> registries;
    std::shared_ptr<Machine> machine = Machine::Current();
    if (!machine) return nullptr;
    auto& registry = registries[machine->Root()];
    if (!registry) registry = std::make_unique<MachineRegistry>(machine);
    return registry.get();
}

bool MachineRegistry::LocateRoot(HKEY root, KeyLocation& location) {
    location = KeyLocation();
    location.registry = this;
    location.isRoot = true;
    // Windows 95 without user profiles: the current user is the default user, and the
    // classes and the current configuration are keys of the local machine.
    if (root == HKEY_LOCAL_MACHINE) {
        location.hive = &m_localMachine;
    } else if (root == HKEY_CLASSES_ROOT) {
        location.hive = &m_localMachine;
        location.path = {"SOFTWARE", "Classes"};
    } else if (root == HKEY_CURRENT_CONFIG) {
        location.hive = &m_localMachine;
        location.path = {"Config", "0001"};
    } else if (root == HKEY_USERS) {
        location.hive = &m_users;
    } else if (root == HKEY_CURRENT_USER) {
        location.hive = &m_users;
        location.path = {".DEFAULT"};
    } else if (root == HKEY_DYN_DATA) {
        location.hive = &m_dynamicData;
    }
    return location.hive != nullptr;
}

DWORD MachineRegistry::NextHandleValue() {
    // A forked child inherits the block of its parent and must not give out its numbers.
    if (m_nextHandle == m_blockEnd || m_blockOwner != getpid()) {
        DWORD first = TakeHandleBlock(*m_machine, kHandleBlock);
        if (first == 0) return 0;
        m_nextHandle = first;
        m_blockEnd = first + kHandleBlock;
        m_blockOwner = getpid();
    }
    return m_nextHandle++;
}

}  // namespace w95
