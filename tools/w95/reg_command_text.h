// REGEDIT4 text, as `w95 reg` exports and imports it:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Example]
//   @="the default value"
//   "Text"="C:\\WINDOWS \"quoted\""
//   "Number"=dword:0000000a
//   "Bytes"=hex:0a,1b,ff
//   "Path"=hex(2):25,00          (other types: hex(TYPE) with TYPE in hexadecimal)
//
// A string value is written as text only when it reads back the same: text ending in
// one terminator, without line breaks or other terminators inside; otherwise hex(1).
// Long hex data continue on the next line after a backslash. "[-KEY]" deletes a key
// with its sub-keys, "name"=- deletes a value; lines starting with ';' are comments.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

namespace w95 {

struct RegValue {
    std::string name;  // "" is the default value
    DWORD dwType = 0;
    std::vector<BYTE> data;
};

// The value's line, without its line end.
std::string FormatRegValueLine(const RegValue& value);

struct RegFileEntry {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    std::string keyPath;  // as written between the brackets
    RegValue value;       // SetValue; DeleteValue uses its name only
    int line = 0;         // where it was written, for messages
};

// Parses a whole REGEDIT4 text. On a syntax error answers false and a message naming
// the line.
bool ParseRegFile(const std::string& text, std::vector<RegFileEntry>& entries, std::string& error);

}  // namespace w95
