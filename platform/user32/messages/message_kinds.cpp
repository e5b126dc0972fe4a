/*
 * Classifies message numbers by fixed lists and ranges. Whatever is not named gives false in both
 * functions, so an unlisted system message may be posted within the process but does not cross to
 * another.
 */
#include "user32/messages/message_kinds.h"

namespace w95::user {

bool IsSendOnly(UINT message) {
    switch (message) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETMINMAXINFO:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NOTIFY:
    case WM_HELP: return true;
    default: return false;
    }
}

bool CrossesProcesses(UINT message) {
    // Everything from WM_USER up passes by number alone; its parameters are not examined.
    if (message >= WM_USER) return true;
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
        return true;
    switch (message) {
    case WM_NULL:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
    case WM_QUIT:
    case WM_SHOWWINDOW:
    case WM_ENABLE:
    case WM_ACTIVATEAPP:
    case WM_COMMAND:
    case WM_SYSCOMMAND: return true;
    default: return false;
    }
}

}  // namespace w95::user
