// The typed record files: their default names, record sizes and where the object ID is.
#include <cstddef>

#include "ControlObjectManager.h"
#include "SnapComponentFile.h"
#include "SnapshotFile.h"
#include "TrackFile.h"

CSnapshotFile::CSnapshotFile(LPCSTR lpszDirectoryOrPath)
    : CKeyedRecordFile(lpszDirectoryOrPath, "QVSNAPS.DAT", sizeof(tagSNAPSHOTINFO),
                       offsetof(tagSNAPSHOTINFO, dwObjectID)) {
}

CSnapComponentFile::CSnapComponentFile(LPCSTR lpszDirectoryOrPath)
    : CKeyedRecordFile(lpszDirectoryOrPath, "QVCOMP.DAT", sizeof(tagSNAPCOMPONENTINFO),
                       offsetof(tagSNAPCOMPONENTINFO, dwObjectID)) {
}

CTrackFile::CTrackFile(LPCSTR lpszDirectoryOrPath)
    : CKeyedRecordFile(lpszDirectoryOrPath, "QVTRACK.DAT", sizeof(tagTRACKINFO), offsetof(tagTRACKINFO, dwObjectID)) {
}

CControlFile::CControlFile(LPCSTR lpszDirectoryOrPath)
    : CKeyedRecordFile(lpszDirectoryOrPath, "QVCONTRL.DAT", sizeof(tagCONTROLINFO), offsetof(tagCONTROLINFO, dwTag)) {
}
