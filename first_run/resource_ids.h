// Rows of QVINIT32's string table.
#pragma once

#define IDS_QVINIT_SETTINGS_SECTION 1    // mendwell.ini section of the data directory
#define IDS_QVINIT_DATA_DIRECTORY_KEY 2  // mendwell.ini key of the data directory
#define IDS_QVINIT_INFO_CAPTION 3
#define IDS_QVINIT_CONFIRM_CAPTION 4
#define IDS_QVINIT_ERROR_CAPTION 7
#define IDS_QVINIT_INVALID_DATA_DIRECTORY 8
#define IDS_QVINIT_PLEASE_WAIT 9  // the notice shown while the data are prepared
