/*
 * Turns a failure code of the snapshot manager into a phrase that the restore commands append to
 * their error message.
 */
#include "restore_failure.h"

#include "component_errors.h"
#include "reg_change_reader.h"
#include "registry_component.h"
#include "snapshot_manager.h"

std::string RestoreFailureReason(DWORD dwManagerCode) {
    // Each pass takes one layer of the base off: with a base of 5000, 10012 becomes 5012 and then
    // 12. A code equal to the base or below it stays as it is.
    DWORD dwCode = dwManagerCode;
    while (dwCode > SNAPMAN_ERROR_BASE) dwCode -= SNAPMAN_ERROR_BASE;
    const char* lpszReason = nullptr;
    switch (dwCode) {
    case COMP_ERROR_DAMAGED_HIVE: lpszReason = "a stored copy of the registry is damaged"; break;
    case COMP_ERROR_EXPAND: lpszReason = "a stored backup is damaged and cannot be expanded"; break;
    case COMP_ERROR_NO_BACKUP_FILE: lpszReason = "a backup file of the snapshot is missing"; break;
    case REGLOG_ERROR_INDEX: lpszReason = "a stored log of registry changes is damaged"; break;
    case REGLOG_ERROR_VALUE_DATA: lpszReason = "a value in a stored log of registry changes is damaged"; break;
    case SNAPMAN_ERROR_RUN_LINE:
        lpszReason =
            "WIN.INI's run line cannot be written, and without it nothing would finish the restore after "
            "the restart of Windows";
        break;
    default: return "";
    }
    // The colon lets the phrase follow the number in the caller's message directly.
    return std::string(": ") + lpszReason;
}
