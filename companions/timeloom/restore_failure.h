// Why a restore failed, in words, for the codes a user can do something about: damaged
// or missing backups and a run line that cannot be written.
#pragma once
#include <string>

#include <win32/types.h>

// ": " and the reason for a code as the snapshot manager answers it (the failing code
// with 5000 added once or twice), or "" when there are no better words than the number.
std::string RestoreFailureReason(DWORD dwManagerCode);
