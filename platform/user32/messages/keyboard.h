// The keyboard state of a thread, kept in step with the key messages it takes from its
// queue, as Windows does. Internal to USER32.
#pragma once
#include <win32/user.h>

namespace w95::user {

// Notes a key going down or up as the calling thread removes its message.
void NoteKeyMessage(const MSG& message);

}  // namespace w95::user
