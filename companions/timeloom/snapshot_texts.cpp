/*
 * Turns the stored fields of a snapshot or component into the short texts that the commands print
 * in their lines and tables.
 */
#include "snapshot_texts.h"

#include "dos_date_time_text.h"
#include "snapshot.h"

std::string DateText(WORD wDosDate) {
    if (!wDosDate) return "";
    char szText[DOS_DATE_TEXT_CHARS];
    FormatDosDateText(wDosDate, szText);
    return szText;
}

std::string TimeText(WORD wDosTime) {
    if (!wDosTime) return "";
    char szText[DOS_TIME_TEXT_CHARS];
    FormatDosTimeText(wDosTime, szText);
    return szText;
}

std::string MarksText(const CSnapshot& snapshot) {
    std::string strMarks;
    // Each mark keeps its own place: preserved but not first in its group reads "P-", the reverse
    // "-G".
    strMarks += snapshot.GetPreserved() ? 'P' : '-';
    strMarks += snapshot.GetStartOfGroup() == 1 ? 'G' : '-';
    return strMarks;
}

std::string DescriptionText(const CSnapshot& snapshot) {
    char szDescription[SNAP_DESCRIPTION_CHARS];
    snapshot.GetDescription(szDescription, sizeof szDescription);
    return szDescription;
}
