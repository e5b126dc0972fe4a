/*
 * Takes the tracked objects' file names once into a sorted list and answers each query by binary
 * search.
 */
#include "tracked_file_names.h"

#include <algorithm>

#include <win32/win32.h>

#include "track_object_manager.h"

// Ordering by lstrcmpiA itself keeps "equal" exactly what the system's comparison says.
static bool PrecedesIgnoringCase(const std::string& first, const std::string& second) {
    return lstrcmpiA(first.c_str(), second.c_str()) < 0;
}

CTrackedFileNames::CTrackedFileNames(CTrackObjectManager& manager) {
    CHAR szFileName[TRACK_FILE_NAME_CHARS];
    for (CTrackObject* pObject = manager.GetFirst(); pObject; pObject = manager.GetNext())
        m_names.emplace_back(pObject->GetFileName(szFileName));
    // The search must use this same ordering, or it could miss names that are present.
    std::sort(m_names.begin(), m_names.end(), PrecedesIgnoringCase);
}

int CTrackedFileNames::IsFileStillInTrack(LPCSTR lpszPath) const {
    // Names match when neither precedes the other, so a difference in case alone still matches.
    return std::binary_search(m_names.begin(), m_names.end(), std::string(lpszPath), PrecedesIgnoringCase) ? 1 : 0;
}
