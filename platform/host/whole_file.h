// Whole-file reads of host files.
#pragma once
#include <string>

#include "host/file_stamp.h"

namespace w95::host {

// The bytes of the file at `path`. False with the errno when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes, int& error);
// The same, with the stamp of the file that was read.
bool ReadWholeFile(const std::string& path, std::string& bytes, FileStamp& stamp, int& error);

// The bytes from the descriptor's position to its end.
bool ReadToEnd(int fd, std::string& bytes, int& error);

}  // namespace w95::host
