// The error codes a component leaves behind after each operation (GetErrorCode).
#pragma once

#define COMP_SUCCESS 0
#define COMP_ERROR_HEADER_SEEK 16        // the backup could not be positioned at its start
#define COMP_CHANGED 4201                // the live file differs from its backup
#define COMP_UNCHANGED 4202              // the live file equals its backup
#define COMP_ERROR_NO_CURRENT_FILE 4203  // the live file does not exist
#define COMP_ERROR_NO_BACKUP_FILE 4204   // the backup file does not exist
#define COMP_ERROR_NOT_BACKED_UP 4208    // nothing was backed up for this component
#define COMP_ERROR_FILE_INFO 4209        // date, time and size could not be read
#define COMP_ERROR_SPLIT_PATH 4210       // a path could not be split into its parts
#define COMP_ERROR_MAPPING 4211          // a file could not be mapped (or a viewer made)
#define COMP_ERROR_READ_HEADER 4212      // the backup header or size could not be read
#define COMP_ERROR_WRITE_HEADER 4213     // the backup header could not be written
#define COMP_ERROR_COMPRESS 4214         // compression failed
#define COMP_ERROR_CREATE_BACKUP 4215    // the backup file could not be created
#define COMP_ERROR_APPEND_PAYLOAD 4216   // the payload could not be appended to the backup
#define COMP_ERROR_OPEN 4217             // a file could not be opened
#define COMP_ERROR_DELETE_BACKUP 4218    // the backup file could not be deleted
#define COMP_ERROR_EXPAND 4219           // expansion failed
#define COMP_ERROR_COPY_PAYLOAD 4220     // the stored payload could not be copied out

// Type codes of tracked objects; they select the component class.
#define COMP_TYPE_TEXT 1
#define COMP_TYPE_INI 2
#define COMP_TYPE_BINARY 3
#define COMP_TYPE_REGISTRY 4

// TypeOfObject: how a component is restored.
#define COMP_RESTORES_ITSELF 1     // its own backup file restores the object
#define COMP_RESTORES_BY_REPLAY 2  // the group's components are applied in order

// m_uFileType, the compression mode handed to SQPACK32.
#define COMP_FILE_BINARY 0
#define COMP_FILE_TEXT 1
