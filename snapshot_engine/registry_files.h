// The registry's live files in the Windows directory, the change log's header, and the
// records the registry component leaves in Zuravuv.Ini.
#pragma once
#include <win32/types.h>

#define REG_SYSTEM_HIVE_NAME "System.dat"
#define REG_USER_HIVE_NAME "User.Dat"
#define REG_CHANGE_LOG_NAME "Vadidi.Ini"

// The Windows directory, a backslash and lpszName, in lpszPath (MAX_PATH characters);
// 0 when it does not fit.
int GetLiveRegistryFile(LPCSTR lpszName, LPSTR lpszPath);

// Non-zero when the log exists and its header counts a key path and a value: a log the
// monitor wrote changes into.
int ChangeLogHasChanges(LPCSTR lpszLogFile);

// Writes "Halcyra Inc." as [Timeloom] Co of Zuravuv.Ini, twice, around each
// consolidation of the log and after the change-log window closes.
void WriteCompanyMark();

// Records a failed consolidation's result as [Exception] Hivler of Zuravuv.Ini.
void RecordConsolidationFailure(WORD wResult);

// Forgets the profile functions' cached copy of a temporary copy of a log and deletes it.
void DiscardTemporaryLog(LPCSTR lpszLogCopy);
