// The fixed 800 by 600 screen, Windows 95's standard frame and caption sizes, and where
// windows go by default. Internal to USER32.
#pragma once
#include <win32/user.h>

namespace w95::user {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaption = 19;  // with the line below it
constexpr int kEdge = 2;
constexpr int kScrollBar = 16;
constexpr int kIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kMinimumTrackWidth = 112;
constexpr int kMinimumTrackHeight = 27;
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 24;
constexpr int kMinimizedPosition = -32000;  // off the screen, where Windows 95 keeps them

// The thickness of the frame, caption, edges and scroll bars on each side.
RECT NonClientInsets(DWORD style, DWORD exStyle);
// The client area of a window rectangle, in the same coordinates.
RECT ClientAreaOf(const RECT& windowRect, DWORD style, DWORD exStyle);

// What DefWindowProcA answers to WM_GETMINMAXINFO before the window changes it.
MINMAXINFO DefaultMinMaxInfo(DWORD style, DWORD exStyle);

// Replaces CW_USEDEFAULT: overlapped windows cascade from the top left with Windows'
// default size; pop-ups and children get 0.
void ApplyDefaultPlacement(DWORD style, int& x, int& y, int& width, int& height);

}  // namespace w95::user
