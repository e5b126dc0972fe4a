// DrawFrameControl: check boxes, radio buttons, push buttons, scroll arrows and caption
// buttons, drawn in Windows 95's system colours. Glyphs are small pixel pictures, centred
// in the control and moved one pixel down and right while it is pushed.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <win32/user.h>

#include "user32/drawing/paint_support.h"

namespace {

// A glyph as strings, one per row. DrawArt indexes them without a check, so there must be at least
// height rows of at least width characters.
struct PixelArt {
    int width;
    int height;
    const char* const* rows;  // '#' where the glyph is drawn
};

const char* const kCheckRows[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
const char* const kCloseRows[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
// The six blank rows count towards the height, so centring the whole picture puts the bar low in
// the button.
const char* const kMinimizeRows[] = {"......", "......", "......", "......", "......", "......", "######", "######"};
const char* const kMaximizeRows[] = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                                     "#.......#", "#.......#", "#.......#", "#########"};
const char* const kRestoreRows[] = {"..######", "..######", "..#....#", "######.#", "######.#",
                                    "#....###", "#....#..", "#....#..", "######.."};
const char* const kHelpRows[] = {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##.."};

// These sizes are written by hand and must follow any change to the row tables above.
const PixelArt kCheck = {7, 7, kCheckRows};
const PixelArt kClose = {8, 7, kCloseRows};
const PixelArt kMinimize = {6, 8, kMinimizeRows};
const PixelArt kMaximize = {9, 9, kMaximizeRows};
const PixelArt kRestore = {8, 9, kRestoreRows};
const PixelArt kHelp = {6, 8, kHelpRows};

// Pixels without '#' are not touched, so the button face or the white copy beneath shows through.
void DrawArt(HDC dc, int x, int y, const PixelArt& art, COLORREF color) {
    for (int row = 0; row < art.height; ++row)
        for (int column = 0; column < art.width; ++column)
            if (art.rows[row][column] == '#') SetPixelV(dc, x + column, y + row, color);
}

// Draws the art centred in the rectangle; a disabled glyph is embossed, in grey over a
// white copy one pixel down and right.
void DrawCentred(HDC dc, const RECT& rect, const PixelArt& art, UINT state) {
    // Halves are cut off: the 8 by 7 close glyph in a 16 by 14 rectangle starts 4 from the left
    // and 3 from the top.
    int x = rect.left + (rect.right - rect.left - art.width) / 2;
    int y = rect.top + (rect.bottom - rect.top - art.height) / 2;
    if (state & DFCS_PUSHED) {
        ++x;
        ++y;
    }
    // The white copy goes first, so the grey glyph covers it where they overlap and only a white
    // rim is left. A pushed glyph has already been moved by now, so both copies move.
    if (state & DFCS_INACTIVE) {
        DrawArt(dc, x + 1, y + 1, art, GetSysColor(COLOR_3DHILIGHT));
        DrawArt(dc, x, y, art, GetSysColor(COLOR_GRAYTEXT));
        return;
    }
    DrawArt(dc, x, y, art, GetSysColor(COLOR_BTNTEXT));
}

// The largest square centred in the rectangle.
RECT CentredSquare(const RECT& rect) {
    // A rectangle 20 wide and 13 high gives a square of side 13 that starts 3 from the left and 0
    // from the top.
    const LONG side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    const LONG left = rect.left + (rect.right - rect.left - side) / 2;
    const LONG top = rect.top + (rect.bottom - rect.top - side) / 2;
    return {left, top, left + side, top + side};
}

// The background for push buttons, caption buttons and unpushed scroll buttons. The rectangle is a
// copy, so callers still place their glyphs in the full one.
void DrawButtonFace(HDC dc, RECT rect, UINT state) {
    if (state & DFCS_FLAT) {
        w95::FillWithSysColor(dc, rect, COLOR_BTNFACE);
        return;
    }
    // A checked push button looks sunken just like one held down.
    const UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
    DrawEdge(dc, &rect, edge, BF_RECT | BF_MIDDLE | BF_SOFT);
}

BOOL DrawCheckBox(HDC dc, const RECT& rect, UINT state) {
    RECT box = CentredSquare(rect);
    // BF_ADJUST shrinks the box past both edge rings, two pixels on each side. The fill and the
    // check below rely on that: a box of 13 leaves 9, and the check of 7 starts 1 inside it.
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_MONO) ? BF_MONO : 0));
    w95::FillWithSysColor(dc, box, (state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
    if (state & DFCS_CHECKED) {
        // A check is grey in a disabled box and also in an enabled three-state one.
        const bool grey = (state & DFCS_INACTIVE) || (state & DFCS_BUTTON3STATE);
        const int x = box.left + (box.right - box.left - kCheck.width) / 2;
        const int y = box.top + (box.bottom - box.top - kCheck.height) / 2;
        DrawArt(dc, x, y, kCheck, GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    }
    return TRUE;
}

// A radio button: two rings, grey and black above the rising diagonal, white and light
// grey below it, a white inside and a black dot when checked.
BOOL DrawRadio(HDC dc, const RECT& rect, UINT state) {
    const RECT box = CentredSquare(rect);
    const int side = box.right - box.left;
    // Distances run between pixel centres, hence side - 1. With side 12 the centre is 5.5 and the
    // radius 6: the outer ring lies beyond 5, the inner one beyond 4, and the dot within 2.
    const double centre = (side - 1) / 2.0, radius = side / 2.0;
    const COLORREF inside = GetSysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
    const COLORREF dot = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double distance = std::hypot(x - centre, y - centre);
            // Pixels outside the circle are skipped, so the corners keep what was drawn there
            // before.
            if (distance > radius) continue;
            // Pixels on the diagonal itself count as lower right. With side 12, pixel (0, 5) has
            // sum 5, below 11, and takes the dark shade.
            const bool upperLeft = x + y < side - 1;
            COLORREF color;
            if (distance > radius - 1)
                color = GetSysColor(upperLeft ? COLOR_3DSHADOW : COLOR_3DHILIGHT);
            else if (distance > radius - 2)
                color = GetSysColor(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
            else
                color = (state & DFCS_CHECKED) && distance < side / 6.0 ? dot : inside;
            SetPixelV(dc, box.left + x, box.top + y, color);
        }
    return TRUE;
}

BOOL DrawButton(HDC dc, const RECT& rect, UINT state) {
    // The low byte holds the kind of button and the bits above it the state, such as pushed or
    // checked. An unknown kind returns FALSE with nothing drawn.
    switch (state & 0xFF) {
    case DFCS_BUTTONPUSH: DrawButtonFace(dc, rect, state); return TRUE;
    case DFCS_BUTTONCHECK:
    case DFCS_BUTTON3STATE: return DrawCheckBox(dc, rect, state);
    case DFCS_BUTTONRADIO: return DrawRadio(dc, rect, state);
    default: return FALSE;
    }
}

// A scroll arrow: a triangle of `size` rows pointing the way the button scrolls.
void DrawArrow(HDC dc, const RECT& rect, UINT direction, UINT state) {
    const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    // A side of 16 gives size 4, so the rows are 1, 3, 5 and 7 pixels long. The minimum of 1 keeps
    // a point visible in a tiny button.
    const int size = std::max(1, (side - 4) / 3);
    const bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
    const int across = 2 * size - 1;
    // The triangle's box is across by size for up and down and turned for left and right. In a 16
    // by 16 button an up arrow of size 4 starts at 4 across and 6 down.
    int x = rect.left + (rect.right - rect.left - (vertical ? across : size)) / 2;
    int y = rect.top + (rect.bottom - rect.top - (vertical ? size : across)) / 2;
    if (state & DFCS_PUSHED) {
        ++x;
        ++y;
    }
    auto draw = [&](int dx, int dy, COLORREF color) {
        for (int i = 0; i < size; ++i) {
            // Row i of the triangle, from its point: 2i + 1 pixels centred.
            const int step = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT ? i : size - 1 - i;
            // For size 4, step 0 covers only j = 3 and step 3 covers 0 to 6. Down and right arrows
            // count the steps backwards, so their widest row comes first; for left and right, i is
            // the column.
            for (int j = size - 1 - step; j <= size - 1 + step; ++j)
                SetPixelV(dc, dx + (vertical ? j : i), dy + (vertical ? i : j), color);
        }
    };
    // As with the other glyphs, white is drawn first so that the grey stays on top.
    if (state & DFCS_INACTIVE) {
        draw(x + 1, y + 1, GetSysColor(COLOR_3DHILIGHT));
        draw(x, y, GetSysColor(COLOR_GRAYTEXT));
        return;
    }
    draw(x, y, GetSysColor(COLOR_BTNTEXT));
}

BOOL DrawScroll(HDC dc, const RECT& rect, UINT state) {
    UINT direction = state & 0xFF;
    // This must come before the range check, which would otherwise refuse the combo box value.
    if (direction == DFCS_SCROLLCOMBOBOX) direction = DFCS_SCROLLDOWN;
    if (direction > DFCS_SCROLLRIGHT) return FALSE;
    // A pushed scroll button gets one flat ring instead of a sunken edge; the arrow's shift shows
    // the rest of the press.
    if (state & DFCS_PUSHED) {
        RECT face = rect;
        DrawEdge(dc, &face, BDR_RAISEDOUTER, BF_RECT | BF_FLAT | BF_MIDDLE);
    } else {
        DrawButtonFace(dc, rect, state);
    }
    DrawArrow(dc, rect, direction, state);
    return TRUE;
}

BOOL DrawCaptionButton(HDC dc, const RECT& rect, UINT state) {
    // The order matches the values DFCS_CAPTIONCLOSE to DFCS_CAPTIONHELP, 0 to 4, because the kind
    // is used as the index.
    const PixelArt* glyphs[] = {&kClose, &kMinimize, &kMaximize, &kRestore, &kHelp};
    const UINT kind = state & 0xFF;
    // Checked before anything is drawn, so an unknown kind leaves the DC as it was.
    if (kind >= std::size(glyphs)) return FALSE;
    DrawButtonFace(dc, rect, state);
    DrawCentred(dc, rect, *glyphs[kind], state);
    return TRUE;
}

}  // namespace

// Returns FALSE for a null rectangle or a type not listed here. The caller's rectangle is only
// read, never adjusted.
extern "C" BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
    if (!lprc) return FALSE;
    switch (uType) {
    case DFC_BUTTON: return DrawButton(hdc, *lprc, uState);
    case DFC_SCROLL: return DrawScroll(hdc, *lprc, uState);
    case DFC_CAPTION: return DrawCaptionButton(hdc, *lprc, uState);
    default: return FALSE;
    }
}
