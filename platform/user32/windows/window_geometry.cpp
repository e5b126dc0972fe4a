/*
 * Turns window styles into measurements: frame widths, client areas, size limits and default
 * positions. The insets are the base from which the client area and the limits are derived. The
 * one thing remembered between calls is the cascade counter, shared by all threads of the process.
 */
#include "user32/windows/window_geometry.h"

#include <algorithm>
#include <atomic>

namespace w95::user {
namespace {

constexpr int kCascadeStep = 26;
constexpr int kCascadeSteps = 8;

}  // namespace

RECT NonClientInsets(DWORD style, DWORD exStyle) {
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = kSizingFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = kDialogFrame;
    else if (style & WS_BORDER)
        frame = kBorder;
    if (exStyle & WS_EX_CLIENTEDGE) frame += kEdge;
    if (exStyle & WS_EX_STATICEDGE) frame += kBorder;
    RECT insets{frame, frame, frame, frame};
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
    // border adds no caption.
    if ((style & WS_CAPTION) == WS_CAPTION) insets.top += kCaption;
    if (style & WS_VSCROLL) insets.right += kScrollBar;
    if (style & WS_HSCROLL) insets.bottom += kScrollBar;
    return insets;
}

RECT ClientAreaOf(const RECT& windowRect, DWORD style, DWORD exStyle) {
    RECT insets = NonClientInsets(style, exStyle);
    RECT client{windowRect.left + insets.left, windowRect.top + insets.top, windowRect.right - insets.right,
                windowRect.bottom - insets.bottom};
    // A window smaller than its frame has an empty client area, never a negative one.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    return client;
}

MINMAXINFO DefaultMinMaxInfo(DWORD style, DWORD exStyle) {
    // A maximised window covers the screen with its frame just outside it.
    int frame = NonClientInsets(style, exStyle).left;
    MINMAXINFO info{};
    info.ptMaxSize = {kScreenWidth + 2 * frame, kScreenHeight + 2 * frame};
    info.ptMaxPosition = {-frame, -frame};
    info.ptMinTrackSize = {kMinimumTrackWidth, kMinimumTrackHeight};
    info.ptMaxTrackSize = info.ptMaxSize;
    return info;
}

void ApplyDefaultPlacement(DWORD style, int& x, int& y, int& width, int& height) {
    bool overlapped = (style & (WS_POPUP | WS_CHILD)) == 0;
    if (x == CW_USEDEFAULT) {
        static std::atomic<int> cascade{0};
        // Successive overlapped windows start at 0, 26, 52 and so on to 182, and the ninth is back
        // at 0.
        int step = overlapped ? (cascade++ % kCascadeSteps) * kCascadeStep : 0;
        x = step;
        y = step;
    }
    if (width == CW_USEDEFAULT) {
        // Multiplied before dividing, so that the integer division does not turn 3 / 4 into 0.
        width = overlapped ? kScreenWidth * 3 / 4 : 0;
        height = overlapped ? kScreenHeight * 3 / 4 : 0;
    }
}

}  // namespace w95::user
