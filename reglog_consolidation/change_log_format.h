// Names in the registry change log that only the consolidation writes; the log's own
// names are in RegChangeLog.h.
#pragma once
#include "RegChangeLog.h"

// Index sections written after the walk.
#define INDEX_COUNTS_SECTION "RPC"
#define INDEX_GROUP_COUNT "Count"
#define INDEX_LARGEST_GROUP "SecCount"
#define INDEX_PATHS_SECTION "RP"
#define INDEX_MARK "X"

// Buffer sizes the log format fixes.
#define RM_SAVE_BUFFER_SIZE 100
#define VALUE_NAME_BUFFER_SIZE 256
