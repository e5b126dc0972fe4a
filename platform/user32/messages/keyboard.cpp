// Key state and the translation of key strokes into characters (a US keyboard layout).
#include "user32/messages/keyboard.h"

#include <array>

#include "kernel32/handles/handles.h"
#include "user32/messages/message_queue.h"

namespace w95::user {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

// Each thread has its own table, indexed by the low byte of the virtual key, and only
// NoteKeyMessage changes it.
thread_local std::array<BYTE, 256> t_keys{};

bool IsDown(int virtualKey) {
    return (t_keys[static_cast<size_t>(virtualKey) & 0xFF] & kDown) != 0;
}

// The character a key makes, or 0 for keys that make none.
char CharacterOf(WPARAM virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Control is tested before Shift, so Shift makes no difference here: with Control held,
        // 'C' gives 67 - 65 + 1 = 3.
        if (IsDown(VK_CONTROL)) return static_cast<char>(virtualKey - 'A' + 1);
        return static_cast<char>(IsDown(VK_SHIFT) ? virtualKey : virtualKey - 'A' + 'a');
    }
    if (virtualKey >= '0' && virtualKey <= '9') return static_cast<char>(virtualKey);
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return static_cast<char>('0' + virtualKey - VK_NUMPAD0);
    switch (virtualKey) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
    }
}

}  // namespace

void NoteKeyMessage(const MSG& message) {
    BYTE& key = t_keys[message.wParam & 0xFF];
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        // The toggle flips only when the key was up before. Auto-repeat sends further key-down
        // messages without a release, and these must not flip it again.
        if (!(key & kDown)) key ^= kToggled;
        key |= kDown;
    } else if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) {
        key &= static_cast<BYTE>(~kDown);
    }
}

}  // namespace w95::user

using namespace w95::user;

extern "C" SHORT WINAPI GetKeyState(int nVirtKey) {
    BYTE key = t_keys[static_cast<size_t>(nVirtKey) & 0xFF];
    // 0x8000 is the sign bit of a SHORT, so a held key reads as negative. A key both held and
    // toggled gives 0x8001.
    return static_cast<SHORT>(((key & kDown) ? 0x8000 : 0) | (key & kToggled));
}

extern "C" BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg) return FALSE;
    UINT message = lpMsg->message;
    // A key-up makes no character but still counts as a key message, so it returns TRUE. Messages
    // of other kinds return FALSE.
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return message == WM_KEYUP || message == WM_SYSKEYUP;
    char character = CharacterOf(lpMsg->wParam);
    if (!character) return TRUE;
    // The character comes before any key message already waiting, as it would from the keyboard.
    MSG translated = *lpMsg;
    // The copy keeps the window, lParam and time of the key stroke; only the message and wParam
    // are replaced.
    translated.message = message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    translated.wParam = static_cast<BYTE>(character);
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    {
        std::lock_guard<std::mutex> lock(w95::WaitMutex());
        queue->posted.push_front(translated);
    }
    // Announced after the lock is released, so a woken thread can take the mutex at once.
    w95::NotifyWaiters();
    return TRUE;
}
