// The one place that maps a tracked object's type code to its component class.
#pragma once
#include <win32/types.h>

class CSnapshotComponent;

// A new component of the class for wObjectType, made with the data directory and the
// start-of-group flag; the caller owns it. Any other code shows the "Fatal Error" box
// and gives no component.
CSnapshotComponent* CreateSnapshotComponent(WORD wObjectType, LPCSTR lpszDataDirectory, int bStartOfGroup);
