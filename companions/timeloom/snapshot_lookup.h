// Finding the snapshots the command line names by their IDs, among those the browser
// shows, and reading them; each tells the user what could not be found or read.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

class CSnapshot;
class CSnapshotBrowser;
class CSnapshotComponent;

// Null, after telling the user, for a word that is no ID (nExitCode TIMELOOM_EXIT_USAGE)
// or an ID the list does not show (TIMELOOM_EXIT_FAILURE).
CSnapshot* FindNamedSnapshot(const CSnapshotBrowser& browser, const std::string& strWord, int& nExitCode);

// Each snapshot the words name, once, in the order first named; FALSE as above at the
// first word that names none.
BOOL FindNamedSnapshots(const CSnapshotBrowser& browser, const std::vector<std::string>& words,
                        std::vector<CSnapshot*>& snapshots, int& nExitCode);

// Reads the snapshot's components, telling the user when they cannot be read.
BOOL ReadSnapshotComponents(CSnapshot& snapshot);

// The component of the snapshot (its components read) that strName names, by its
// file-name part or its full file name; null, after telling the user, when none does.
CSnapshotComponent* FindNamedComponent(CSnapshot& snapshot, const std::string& strName);

// Re-reads the list the browser shows.
BOOL ReadSnapshotList(CSnapshotBrowser& browser);
