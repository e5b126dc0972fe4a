// Which messages may be posted, and which may travel to another process. Internal to USER32.
#pragma once
#include <win32/user.h>

namespace w95::user {

// System messages whose parameters point at memory the sender must keep until the
// receiver has answered: they can only be sent (PostMessageA fails with
// ERROR_MESSAGE_SYNC_ONLY).
bool IsSendOnly(UINT message);

// Messages whose parameters are plain numbers (or window handles, which mean the same
// window everywhere): the only ones delivered to another process. The application's own
// messages (WM_USER and up) pass as numbers.
bool CrossesProcesses(UINT message);

}  // namespace w95::user
