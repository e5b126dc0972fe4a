// The codes of TRAIL32: errors, built-in IDs and type codes.
//
// The codes CTrackObjectManager records. A code is stored as TRACK_ERROR_BASE plus the
// code (kept to 16 bits), so every failure of this library reads 2000 and up; 0 stays 0.
// The track file's own failures (Win32 codes, FileManager.h) are stored the same way.
#pragma once

#define TRACK_ERROR_BASE 2000
#define TRACK_ERROR_NO_MEMORY 1     // an object or list could not be made (2001)
#define TRACK_ERROR_NO_RECORDS 18   // the track file has no first record (2018)
#define TRACK_ERROR_EMPTY_LIST 71   // the object list is empty (2071)
#define TRACK_ERROR_NOT_LISTED 998  // no listed object has the ID to remove (2998)

// IDs 1 to 8 belong to the built-in objects of the default set; they are never removed.
#define TRACK_LAST_BUILT_IN_ID 8
#define TRACK_ID_AUTOEXEC_BAT 1
#define TRACK_ID_CONFIG_SYS 3
#define TRACK_ID_WIN_INI 5
#define TRACK_ID_SYSTEM_INI 6
#define TRACK_ID_REGISTRY 7
#define TRACK_ID_MSDOS_SYS 8

// Type codes of tracked objects (tagTRACKINFO); each selects a component class of the
// snapshot engine, which knows the same numbers.
#define TRACK_TYPE_TEXT 1
#define TRACK_TYPE_INI 2
#define TRACK_TYPE_BINARY 3
#define TRACK_TYPE_REGISTRY 4
