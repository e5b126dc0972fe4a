// The names the browser's component list shows: the directory and the file-name part
// of each component's file name.
#pragma once
#include <string>

class CSnapshot;
class CSnapshotComponent;

struct COMPONENT_NAME {
    std::string strDirectory;  // with its trailing backslash
    std::string strName;
};

COMPONENT_NAME SplitComponentName(const CSnapshotComponent& component);
std::string ComponentFileName(const CSnapshotComponent& component);

// The component of the snapshot (its components read) whose file-name part or full
// file name is strName, without regard to case; null when none is.
CSnapshotComponent* FindComponentByName(CSnapshot& snapshot, const std::string& strName);
