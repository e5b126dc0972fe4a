// The registry of one machine: its hives, the predefined roots that lead into them, and
// the numbering of key handles.
#pragma once
#include <sys/types.h>

#include <memory>
#include <win32/types.h>
#include "kernel32/machine/machine.h"
#include "advapi32/hive/hive.h"
#include "advapi32/registry_state.h"

namespace w95 {

class MachineRegistry {
public:
    explicit MachineRegistry(std::shared_ptr<Machine> machine);
    MachineRegistry(const MachineRegistry&) = delete;
    MachineRegistry& operator=(const MachineRegistry&) = delete;

    // The registry of the process's current machine (W95_MACHINE); null outside any.
    // The caller holds LockRegistry().
    static MachineRegistry* Current();

    // Where a predefined root leads; false for the roots Windows 95 does not have.
    bool LocateRoot(HKEY root, KeyLocation& location);

    // A handle number that no process of the machine has been given before.
    DWORD NextHandleValue();

private:
    std::shared_ptr<Machine> m_machine;
    Hive m_localMachine;
    Hive m_users;
    Hive m_dynamicData;
    // The block of handle numbers this process took from the machine-wide counter.
    DWORD m_nextHandle = 0;
    DWORD m_blockEnd = 0;
    pid_t m_blockOwner = 0;
};

}  // namespace w95
