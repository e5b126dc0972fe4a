/*
 * Picks a phrase for a Windows error code and adds the number, so that codes sharing the default
 * phrase can still be told apart. Some phrases are narrower than the code: ERROR_NOT_ENOUGH_MEMORY
 * reads as "no process could be made".
 */
#include "host_session/error_text.h"

#include <win32/errors.h>
#include <win32/session.h>

namespace w95::session {

std::string ErrorText(DWORD error) {
    const char* words = nullptr;
    switch (error) {
    case ERROR_FILE_NOT_FOUND: words = "the file was not found"; break;
    case ERROR_PATH_NOT_FOUND: words = "the path was not found"; break;
    case ERROR_ACCESS_DENIED: words = "access is denied"; break;
    case ERROR_BAD_FORMAT: words = "not a program this machine can run"; break;
    case ERROR_DIRECTORY: words = "the working directory is not valid"; break;
    case ERROR_NOT_ENOUGH_MEMORY: words = "no process could be made"; break;
    case ERROR_NO_SUCH_LOGON_SESSION: words = "no session runs"; break;
    case ERROR_TIMEOUT: words = "the session leader did not answer in time"; break;
    case ERROR_BROKEN_PIPE: words = "the session leader ended without answering"; break;
    case ERROR_FILENAME_EXCED_RANGE: words = "the session folder's path is too long"; break;
    default: words = "the call failed"; break;
    }
    // The first operand must be a std::string, since two character pointers cannot be added; code
    // 5 gives "access is denied (error 5)".
    return std::string(words) + " (error " + std::to_string(error) + ")";
}

}  // namespace w95::session
