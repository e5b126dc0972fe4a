// The registry change log, VADIDI.INI in the Windows directory: written by the monitor,
// consolidated by HIVLER and read by QVCOMP32's registry component. A profile file with
// the header section "RM" and one section per change, named by its record code, a space
// and its number, whose keys follow the record's kind.
#pragma once

#define REGLOG_FILE_NAME "VADIDI.INI"

// The header and its counters.
#define REGLOG_HEADER_SECTION "RM"
#define REGLOG_LOG_COUNT "LogCount"
#define REGLOG_MAX_PATH_LEN "MaxPathLen"
#define REGLOG_MAX_VALUE_LEN "MaxValueLen"

// Record codes: the first two characters of a record's section name.
#define REGLOG_CODE_LENGTH 2
#define REGLOG_CREATE_KEY "CK"
#define REGLOG_DELETE_KEY "DK"
#define REGLOG_CREATE_VALUE "CV"
#define REGLOG_MODIFY_VALUE "MV"
#define REGLOG_DELETE_VALUE "DV"

// Keys of a record: the key path, the value name, the old and the new data's type,
// length and data (text for strings, else the profile functions' structure form).
#define REGLOG_KEY_PATH "P"
#define REGLOG_VALUE_NAME "VN"
#define REGLOG_OLD_TYPE "CDT"
#define REGLOG_OLD_LENGTH "CDL"
#define REGLOG_OLD_DATA "CD"
#define REGLOG_NEW_TYPE "NDT"
#define REGLOG_NEW_LENGTH "NDL"
#define REGLOG_NEW_DATA "ND"

// The value name that stands for a key's unnamed (default) value.
#define REGLOG_DEFAULT_VALUE_NAME "@"
