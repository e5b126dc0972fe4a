// ExitWindowsEx: hands the request to the session leader and returns at once; the
// leader asks the windows and ends the session asynchronously, as Windows does.
#include <win32/errors.h>
#include <win32/kernel.h>
#include <win32/session.h>
#include "kernel32/process/leader_channel.h"
#include "kernel32/process/session_state.h"

extern "C" BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD) {
    constexpr UINT kKnownFlags = EWX_SHUTDOWN | EWX_REBOOT | EWX_FORCE | EWX_POWEROFF;
    if (uFlags & ~kKnownFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto machine = w95::Machine::Current();
    auto leader = machine ? w95::session::RunningLeader(*machine) : std::nullopt;
    if (!leader) {
        SetLastError(ERROR_NO_SUCH_LOGON_SESSION);
        return FALSE;
    }
    DWORD error = 0;
    w95::session::EndRequest request{uFlags, false};
    if (!w95::session::SendToLeader(*machine, leader->process, w95::session::FormatEndRequest(request), nullptr, 0,
                                    error)) {
        SetLastError(error);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
