// Names in the registry change log that the consolidation reads and writes.
#pragma once

// Header section of the monitor.
#define RM_SECTION "RM"
#define RM_MAX_PATH_LEN "MaxPathLen"

// Keys of a log record.
#define RECORD_KEY_PATH "P"
#define RECORD_VALUE_NAME "VN"

// Record codes: the first two characters of a record's section name.
#define RECORD_CODE_LENGTH 2
#define RECORD_CREATE_KEY "CK"
#define RECORD_DELETE_KEY "DK"
#define RECORD_CREATE_VALUE "CV"
#define RECORD_MODIFY_VALUE "MV"
#define RECORD_DELETE_VALUE "DV"

// Index sections written after the walk.
#define INDEX_COUNTS_SECTION "RPC"
#define INDEX_GROUP_COUNT "Count"
#define INDEX_LARGEST_GROUP "SecCount"
#define INDEX_PATHS_SECTION "RP"
#define INDEX_MARK "X"

// Buffer sizes the log format fixes.
#define RM_SAVE_BUFFER_SIZE 100
#define VALUE_NAME_BUFFER_SIZE 256
