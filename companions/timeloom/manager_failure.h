// Telling the user why the snapshot manager failed: its error number, with the suite's
// words for it when the message file has them.
#pragma once

class CSnapshotManager;

// "timeloom: WHAT: the suite's words (error N)" on standard error, or without the words
// when the suite has none for the manager's error.
void ReportManagerFailure(CSnapshotManager& manager, const char* lpszWhat);
