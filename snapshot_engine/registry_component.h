// CRegistryComponent: the Windows registry in a snapshot. A snapshot that starts a group
// stores compressed copies of System.dat and User.Dat; a later one stores the change log
// the monitor wrote since, after HIVLER consolidated it, or nothing when the registry did
// not change (reserved bit 0), which is also what a log whose changes all cancelled out
// comes to. All of it lies in one backup directory named like a file
// component's backup file, each file there a backup file with a count of its own.
// Restoring a group's start puts the hives back and restarts Windows; restoring a later
// snapshot replays its log.
#pragma once
#include "snapshot_component.h"

#define COMP_ERROR_CREATE_BACKUP_DIR 4221  // the backup directory could not be created
#define COMP_ERROR_RESTORE_SYSTEM 4222     // System.dat could not be copied back
#define COMP_ERROR_RESTORE_USER 4223       // User.Dat could not be copied back
#define COMP_ERROR_DAMAGED_HIVE 4224       // a stored hive copy is not a whole hive

// Reserved data bit: the registry did not change since the previous snapshot and
// nothing was stored.
#define REGCOMP_UNCHANGED_BIT 0x00000001

class CRegistryComponent : public CSnapshotComponent {
public:
    CRegistryComponent(LPCSTR lpszDataDirectory, int bStartOfGroup);
    CRegistryComponent(const CRegistryComponent&) = default;
    CRegistryComponent& operator=(const CRegistryComponent&) = default;
    ~CRegistryComponent() override;

    WORD TypeOfObject() override;
    int WillYouRebootAfterRestore() override;
    int IsCurrentFileExist() override;
    // COMP_CHANGED when the live change log holds changes, else COMP_UNCHANGED.
    void Compare() override;
    // Whether this snapshot stored a change log: COMP_CHANGED when it did.
    void CompareContents() override;
    // The compress arguments are not used: the registry is always stored compressed.
    int Backup(LPCSTR lpszLocation, int bCompress) override;
    int ForceBackup(LPCSTR lpszLocation, int bCompress) override;
    int Restore() override;
    int Delete() override;
    // Lists the stored change log (dialog 101).
    int Display(void* pParentWindow, LPCSTR lpszTitle) override;
    void Dump() override;

    // Whether everything a restore of this component would use can be used: its hive
    // copies expand to whole hives, or its change log to one whose every record can be
    // replayed. 1, or 0 with the code (4208, 4204, the expansion's, 4224, the log's).
    int VerifyBackup();
    // 1 when the hives of this component were put in place by a restore that was cut
    // short afterwards (by its restart of Windows, or a kill): nothing is left to do.
    int HaveHivesBeenPutBack();
    // Finishes a switch of both hives that was cut short, or throws away hives that were
    // staged but never switched, so that the two hives are of one snapshot again.
    static void FinishCutHiveSwitch();
    // The same, and forgets whose hives the last switch put in place: a new restore
    // begins, and no record of an earlier one may answer HaveHivesBeenPutBack for it.
    static void EndEarlierHiveSwitch();

protected:
    // Always answers 1: a failed registry backup leaves the component without stored
    // data but does not stop the snapshot.
    int TakeBackup(LPCSTR lpszLocation, int bCompress);
    // Copies a live hive consistently into QVTEMP1 and makes the backup file from the copy.
    WORD SafeCreateBackupFile(LPCSTR lpszSource, LPCSTR lpszBackup, int bCompress, UINT uFileType);
    // Date, time and size of the live System.dat.
    int SetDateTime();
    // Puts both hives back together, or neither, and restarts Windows.
    int RestoreBase(LPCSTR lpszBackupDirectory);
    // Replays the stored change log into the live registry.
    int RestoreVadidiIni();
    int ExtractVadidiIni(LPCSTR lpszDestination);

private:
    // A file of the backup directory, in lpszPath (MAX_PATH characters).
    void BackupDirectoryFile(LPCSTR lpszName, LPSTR lpszPath);
    int HasBackupFile(LPCSTR lpszName);
    // Extracts a file of the backup directory to lpszDestination; 0 with its code.
    int ExtractBackupDirectoryFile(LPCSTR lpszName, LPCSTR lpszDestination);
    // Extracts one stored hive beside the live one (StageHive); 0 with its code on failure.
    int StageStoredHive(LPCSTR lpszName, WORD wCopyFailure);
    // Extracts one stored hive and checks that it is whole; 0 with its code otherwise.
    int CheckStoredHive(LPCSTR lpszName);
    // Extracts the stored change log and replays it, or only walks it to see that every
    // record could be replayed; 0 with the code of the first that could not.
    int WalkStoredLog(bool bReplay);
    // Consolidates and stores the live change log, when it holds changes that do not
    // cancel out; *pbLogStored tells whether a log was stored. 0 on failure.
    int StoreChangeLog(int* pbLogStored);
    void AnnounceRestart();
};
