// DrawTextA: formatted text in a rectangle.
#include <algorithm>
#include <cstring>
#include <string>

#include <win32/user.h>

#include "user32/drawing/paint_support.h"
#include "user32/drawing/text_layout.h"

namespace {

// The width of the text in the DC's current font. LayOutText gets this same function as its
// measure, so line widths and underline positions agree. A failed measurement counts as 0.
int Measure(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The prefix's underline: one pixel below the baseline, as wide as its character.
void UnderlineCharacter(HDC dc, const w95::TextLine& line, int x, int y, const TEXTMETRICA& metrics) {
    // The underline starts after the width of the text before it. In "Exit" with underline 1, "E"
    // gives the offset and "x" the width.
    const int start = x + Measure(dc, line.text.substr(0, static_cast<size_t>(line.underline)));
    const int width = Measure(dc, line.text.substr(static_cast<size_t>(line.underline), 1));
    HBRUSH ink = CreateSolidBrush(GetTextColor(dc));
    w95::PaintWithBrush(dc, {start, y + metrics.tmAscent + 1, start + width, y + metrics.tmAscent + 2}, ink, PATCOPY);
    DeleteObject(ink);
}

}  // namespace

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    TEXTMETRICA metrics{};
    if (!lpchText || !lprc || !GetTextMetricsA(hdc, &metrics)) return 0;
    // A negative count means the text ends at its null character; otherwise exactly cchText
    // characters are taken.
    const std::string text(lpchText, cchText < 0 ? std::strlen(lpchText) : static_cast<size_t>(cchText));
    RECT& rect = *lprc;
    const std::vector<w95::TextLine> lines = w95::LayOutText(
        text, format, rect.right - rect.left, [hdc](const std::string& piece) { return Measure(hdc, piece); });
    const int lineHeight = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
    const int height = lineHeight * static_cast<int>(lines.size());

    // Only measures: nothing is drawn, and left and top stay as they are. Three lines of height
    // 16, the widest 80, in a rectangle at (10, 10) give right 90 and bottom 58.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const w95::TextLine& line : lines) widest = std::max(widest, line.width);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }
    int top = rect.top;
    // Vertical placement applies to single-line text only, and DT_VCENTER wins over DT_BOTTOM. A
    // line of height 16 in a rectangle 40 high starts 12 below the top when centred and 24 below
    // when at the bottom.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect.bottom - lineHeight;
    }
    // The clip region and text alignment change below, and RestoreDC undoes both. The DT_CALCRECT
    // return comes before this, so each save has its restore.
    const int saved = SaveDC(hdc);
    if (!(format & DT_NOCLIP)) IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
    // TextOutA must take x and y as the top left of the line, whatever alignment the caller had
    // set.
    SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    int y = top;
    for (const w95::TextLine& line : lines) {
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.right - rect.left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        TextOutA(hdc, x, y, line.text.data(), static_cast<int>(line.text.size()));
        if (line.underline >= 0) UnderlineCharacter(hdc, line, x, y, metrics);
        y += lineHeight;
    }
    RestoreDC(hdc, saved);
    // For centred or bottom text the result runs from the rectangle's top to the end of the line:
    // 12 + 16 = 28 in the centred case above. Otherwise it is the height of all lines.
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect.top + lineHeight : height;
}
