// GetSystemMetrics: a fixed 800 by 600 screen with Windows 95's standard sizes, the
// same as NonClientInsets uses.
#include <win32/user.h>
#include "user32/windows/window_geometry.h"

using namespace w95::user;

// An unknown index gives 0 and sets no error, so a caller cannot tell it from a metric that is 0.
extern "C" int WINAPI GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return kScreenWidth;
    case SM_CYSCREEN: return kScreenHeight;
    // Only the height loses something to the caption; the full-screen width above is that of the
    // whole screen.
    case SM_CYFULLSCREEN: return kScreenHeight - kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return kScrollBar;
    case SM_CYCAPTION:
    case SM_CYMENU: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return kEdge;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return kIcon;
    case SM_CXSMICON:
    case SM_CYSMICON: return kSmallIcon;
    case SM_CXMIN: return kMinimumTrackWidth;
    case SM_CYMIN: return kMinimumTrackHeight;
    // One sizing frame hangs over the screen on each side, hence two per direction, as
    // DefaultMinMaxInfo computes for a WS_THICKFRAME window without edge styles.
    case SM_CXMAXIMIZED: return kScreenWidth + 2 * kSizingFrame;
    case SM_CYMAXIMIZED: return kScreenHeight + 2 * kSizingFrame;
    case SM_MOUSEPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 2;
    case SM_CLEANBOOT: return 0;
    default: return 0;
    }
}
