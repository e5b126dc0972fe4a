// The typed record files: their default names, record sizes and where the object ID is,
// and what a sound record of the snapshot list and the track file looks like.
#include <cstddef>
#include <cstring>

#include "ControlObjectManager.h"
#include "SnapComponentFile.h"
#include "SnapshotFile.h"
#include "TrackFile.h"

// The text field holds its terminator.
template <size_t N>
static bool EndsInside(const CHAR (&field)[N]) {
    // The search stops at the field's own size, so an unterminated text is found out without
    // reading into the next field.
    return std::memchr(field, '\0', N) != nullptr;
}

CSnapshotFile::CSnapshotFile(LPCSTR lpszDirectoryOrPath)
    : CKeyedRecordFile(lpszDirectoryOrPath, "QVSNAPS.DAT", sizeof(tagSNAPSHOTINFO),
                       offsetof(tagSNAPSHOTINFO, dwObjectID)) {
}

bool CSnapshotFile::IsRecordSound(const BYTE* pRecord, UINT uRecordSize) const {
    // A record of another size cannot be judged by this layout and is let through.
    if (uRecordSize != sizeof(tagSNAPSHOTINFO)) return true;
    tagSNAPSHOTINFO record;
    // Copied into a real structure, because the bytes come from a plain buffer with no promise of
    // alignment.
    std::memcpy(&record, pRecord, sizeof record);
    // ID 0 and an empty location are refused, while the description may be empty.
    return record.dwObjectID != 0 && EndsInside(record.szDescription) && EndsInside(record.szLocation) &&
           record.szLocation[0] != '\0';
}

CSnapComponentFile::CSnapComponentFile(LPCSTR lpszDirectoryOrPath)
    : CKeyedRecordFile(lpszDirectoryOrPath, "QVCOMP.DAT", sizeof(tagSNAPCOMPONENTINFO),
                       offsetof(tagSNAPCOMPONENTINFO, dwObjectID)) {
}

CTrackFile::CTrackFile(LPCSTR lpszDirectoryOrPath)
    : CKeyedRecordFile(lpszDirectoryOrPath, "QVTRACK.DAT", sizeof(tagTRACKINFO), offsetof(tagTRACKINFO, dwObjectID)) {
}

bool CTrackFile::IsRecordSound(const BYTE* pRecord, UINT uRecordSize) const {
    if (uRecordSize != sizeof(tagTRACKINFO)) return true;
    tagTRACKINFO record;
    std::memcpy(&record, pRecord, sizeof record);
    // The type must be 1 to 4, and the file name must not be empty; the description only needs its
    // terminator.
    return record.dwObjectID != 0 && record.wObjectType >= 1 && record.wObjectType <= 4 &&
           EndsInside(record.szFileName) && record.szFileName[0] != '\0' && EndsInside(record.szFileDescription);
}

// Control records are looked up by their tag, which takes the place of the object ID as the key.
CControlFile::CControlFile(LPCSTR lpszDirectoryOrPath)
    : CKeyedRecordFile(lpszDirectoryOrPath, "QVCONTRL.DAT", sizeof(tagCONTROLINFO), offsetof(tagCONTROLINFO, dwTag)) {
}
