// The file names of the tracked objects, taken once for a decision that asks of every
// component of the previous snapshot whether its file is still tracked: a scan of the
// track list per component would cost the square of the number of objects.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

class CTrackObjectManager;

class CTrackedFileNames {
public:
    // The names of the manager's objects as they are now; its position moves.
    explicit CTrackedFileNames(CTrackObjectManager& manager);

    // 1 when a tracked object's file name equals the path, ignoring case as lstrcmpiA does.
    int IsFileStillInTrack(LPCSTR lpszPath) const;

private:
    std::vector<std::string> m_names;  // in lstrcmpiA order
};
