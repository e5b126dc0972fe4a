// Reads a stored registry change log as the registry viewer lists it, the reader that
// walks every record of the log's index.
#pragma once

namespace w95::fuzz {

void ViewChangeLog(const char* logFile);

}  // namespace w95::fuzz
