// Putting both hives back together or neither. A restore first stages its two hive
// copies beside the live hives, each checked to be a whole hive, then writes a switch
// record naming the backup they came from, and only then renames them over System.dat
// and User.Dat. A switch cut short (a kill, a power cut) is finished by FinishHiveSwitch
// at the next start; a staging cut short, before the record, is thrown away, and the
// live hives are as they were. The record stays after the switch, so that a restore
// cut short after its switch can tell that its hives are in place.
#pragma once
#include <win32/types.h>

// Checks the extracted copy lpszCopy of hive lpszHive ("System.dat") and moves it to its
// staged name; the copy is gone afterwards either way. COMP_SUCCESS, or
// COMP_ERROR_DAMAGED_HIVE for a copy that is no whole hive, or wStageFailure.
WORD StageHive(LPCSTR lpszHive, LPCSTR lpszCopy, WORD wStageFailure);
// Writes the switch record naming lpszSource, then puts the staged hives in place.
// COMP_SUCCESS, or the copy-back code of the hive that could not be put in place.
WORD SwitchStagedHives(LPCSTR lpszSource);
// Ends what a restore cut short left: a recorded switch is finished, a staging without
// a record is thrown away.
void FinishHiveSwitch();
// Whether the last switch put the hives of lpszSource in place (after FinishHiveSwitch).
BOOL WasHiveSwitchFrom(LPCSTR lpszSource);
// Forgets the last switch and throws away staged hives, as a new restore begins.
void ForgetHiveSwitch();
