// `w95 reg ROOT export` and `import`: whole keys as REGEDIT4 text and back.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/w95/reg_command_keys.h"

namespace w95 {

// Writes "REGEDIT4", a blank line, then each key with its values and everything below
// it, a blank line after each key. Answers false after telling `err` what failed.
bool ExportRegKeys(const std::vector<RegKeyPath>& keys, std::ostream& out, std::ostream& err);

// Applies a REGEDIT4 text. Nothing is changed when the text has a syntax error or an
// unknown root; otherwise entries are applied in order until one fails. Deleting a key
// or value that is not there is no failure.
bool ImportRegText(const std::string& text, std::ostream& err);

}  // namespace w95
