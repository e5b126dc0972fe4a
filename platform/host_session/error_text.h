// Windows error codes in words, for the session's messages.
#pragma once
#include <string>

#include <win32/types.h>

namespace w95::session {

// "the file was not found (error 2)"
std::string ErrorText(DWORD error);

}  // namespace w95::session
