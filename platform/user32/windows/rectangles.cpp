// Rectangle arithmetic. A rectangle holds the points left <= x < right, top <= y < bottom.
#include <algorithm>

#include <win32/user.h>

// Like the other writers here, it returns FALSE for a null pointer and touches nothing.
extern "C" BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc) return FALSE;
    *lprc = {xLeft, yTop, xRight, yBottom};
    return TRUE;
}

extern "C" BOOL WINAPI SetRectEmpty(LPRECT lprc) {
    return SetRect(lprc, 0, 0, 0, 0);
}

extern "C" BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

// Both corners move together, so the width and height stay the same.
extern "C" BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    *lprc = {lprc->left + dx, lprc->top + dy, lprc->right + dx, lprc->bottom + dy};
    return TRUE;
}

// Each side moves by the full amount, so the width changes by twice dx: {10,10,20,20} inflated by
// 5 is {5,5,25,25}. Negative values shrink and may cross the edges: by -6 it is {16,16,14,14},
// which IsRectEmpty calls empty.
extern "C" BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    *lprc = {lprc->left - dx, lprc->top - dy, lprc->right + dx, lprc->bottom + dy};
    return TRUE;
}

// A null pointer counts as empty, and so do crossed edges.
extern "C" BOOL WINAPI IsRectEmpty(const RECT* lprc) {
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

// Edges are compared one by one, so two empty rectangles at different places are not equal.
extern "C" BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2) {
    return lprc1 && lprc2 && lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}

extern "C" BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

extern "C" BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    // Built in a local, so that lprcDst may be one of the sources. {0,0,10,10} and {5,5,20,20}
    // give {5,5,10,10}; rectangles that only touch give a zero width and count as apart.
    RECT both{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
              std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (IsRectEmpty(&both)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = both;
    return TRUE;
}

extern "C" BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    // An empty rectangle adds nothing.
    if (IsRectEmpty(lprcSrc1) && IsRectEmpty(lprcSrc2)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    // Taking the minimum and maximum with an empty rectangle would stretch the result towards it:
    // {0,0,0,0} and {50,50,60,60} would give {0,0,60,60}.
    if (IsRectEmpty(lprcSrc1)) return CopyRect(lprcDst, lprcSrc2);
    if (IsRectEmpty(lprcSrc2)) return CopyRect(lprcDst, lprcSrc1);
    *lprcDst = {std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}
