// A module with string-table rows for CMessageString.
#include <win32/exports.h>
#include <win32/kernel.h>

// Gives the string-table tests one short row and one of more than 256 characters, published as
// this module's resources.
#define LONG_ROW                                                                          \
    "A row longer than the first buffer CMessageString tries, so that it has to grow it " \
    "to read the whole text: one hundred characters and then some more of them, and "     \
    "still more, until the row is well past two hundred and fifty-six characters long, "  \
    "which it is by now. End."

// The row with the null text ends the table.
static const W95_RESOURCE kResources[] = {
    {RT_STRING, 10, "Notifications", 0},
    {RT_STRING, 11, LONG_ROW, 0},
    {0, 0, nullptr, 0},
};

W95_DEFINE_RESOURCE_TABLE(kResources)
