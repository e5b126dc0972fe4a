// How the profile functions take names and values: what every reader and writer of
// single entries shares.
#pragma once
#include <string>
#include <string_view>

#include <win32/types.h>

namespace w95::profile {

// A name or value has to stay on its line of the file: it ends at a line break.
std::string_view OneLine(LPCSTR text);

// A section or key name as the functions write and look it up: one line, without the
// blanks around it, as a reader of the file finds it.
std::string_view NameOf(LPCSTR name);

// A value in matching single or double quotes is read without them.
std::string_view Unquoted(std::string_view value);

// The key's value, unquoted, or false when the file, section or key is missing.
bool ReadValue(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpFileName, std::string& value);

}  // namespace w95::profile
