// The texts of a snapshot or component row, as the snapshot browser draws them.
#pragma once
#include <string>

#include <win32/types.h>

class CSnapshot;

// "MM/DD/YYYY" and "HH:MM AM"; a value of 0 gives an empty text.
std::string DateText(WORD wDosDate);
std::string TimeText(WORD wDosTime);

// "P" when preserved, "G" when it starts a group, "-" in the place of a missing mark.
std::string MarksText(const CSnapshot& snapshot);
std::string DescriptionText(const CSnapshot& snapshot);
